#pragma once

// Reading the lines of a container one at a time, for the readers that cut each line up
// at once. Internal to storage/.

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/Wipe.h"
#include "storage/FileResults.h"
#include "storage/TextRules.h"

namespace qmk_storage {

// The container passphrase itself, for the readers and writers of storage: ContainerPassphrase
// hands out copies, which nobody wipes.
const std::string& PassphraseInUse();

class TContainerReader;

// The same lines one at a time, decrypted as they are asked for, so that the whole
// text is never held, only the buffers of lines kept: a large safe is read in little
// more memory than its accounts.
class TLineReader {
 public:
  TLineReader();
  ~TLineReader();
  TLineReader(const TLineReader&) = delete;
  TLineReader& operator=(const TLineReader&) = delete;

  // Read (message " ") when the lines can be read, else why not.
  TReadResult Open(const std::string& fileName, const std::string& passphrase);
  // The same for a container's bytes held in memory; name stands for the file in the
  // messages.
  TReadResult OpenBytes(const QByteArray& bytes, const std::string& name,
                        const std::string& passphrase);
  // The line NextLine gave last stays where it is as long as the reader, which wipes it
  // at its end; the buffer that holds it is kept, not reused. For a reader that keeps
  // lines without copying them: lines it does not keep cost no memory.
  void KeepLastLine() { pendingKept_ = true; }
  // The next line, or false after the last. The view lives until the next call.
  bool NextLine(std::string_view& line);
  // Once NextLine has said false: whether the body was empty or ended in a line break.
  // The writers end every line with CR LF, so text after the last line end is damage.
  bool EndsInLineBreak() const;
  // The size of the encrypted body, once open: the decrypted text is at most as long.
  std::size_t BodySize() const;
  // How many more items (accounts, safes) the rest of the body holds, judged from the
  // number made from the part read so far.
  std::size_t EstimatedLeft(std::size_t itemsSoFar) const;

 private:
  void MakeRoomForPiece();

  std::unique_ptr<TContainerReader> reader_;
  std::vector<std::string> kept_;  // filled buffers that hold a kept line
  std::string pending_;            // decrypted text from the start of the next line
  std::size_t next_ = 0;           // where the next line starts in pending_
  std::size_t scanned_ = 0;        // pending_ holds no line end from next_ to here
  bool more_ = false;
  bool pendingKept_ = false;  // pending_ holds a kept line
};

// Makes room in an array that receives the items of a file before it would grow by
// itself: doubling would leave a large safe's array up to twice the size it needs. The
// guess follows the items made so far, not the lines: lines that give no item (a file of
// empty lines) reserve nothing.
template <typename Array>
void MakeRoom(Array& array, const TLineReader& reader) {
  if (array.size() < array.capacity()) return;
  const std::size_t left = reader.EstimatedLeft(array.size());
  array.reserve(array.size() + std::max(left + left / 16, array.size() / 16) + 16);
}

// Runs read(), which returns a TReadResult and may raise an input/output error; an error
// becomes Unreadable with its message.
template <typename Read>
TReadResult ReadResultOf(Read&& read) {
  try {
    return read();
  } catch (const std::exception& error) {
    return {TReadOutcome::Unreadable, StatusMessage(error.what())};
  } catch (...) {
    return {TReadOutcome::Unreadable, "Unknown error while reading"};
  }
}

// The status pair that stands for a result: '0' when every line was read, else '1';
// StatusText is the result's message.
inline void SetStatusPair(const TReadResult& result, char& StatusFlag, std::string& StatusText) {
  StatusFlag = result.Ok() ? '0' : '1';
  StatusText = result.message;
}

}  // namespace qmk_storage
