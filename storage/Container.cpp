// The encrypted container: a 32-byte check block (the key block encrypted under
// itself) followed by the text, Blowfish-CBC encrypted under a key derived with SHA-1.

#include <QBuffer>
#include <QFile>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <utility>

#include "crypto/Blowfish.h"
#include "crypto/Sha1.h"
#include "crypto/Wipe.h"
#include "platform/AtomicFile.h"
#include "storage/ContainerText.h"
#include "storage/DataFiles.h"
#include "storage/QuillmarkFileAccessU.h"
#include "storage/TextRules.h"
#include "storage/Writing.h"

using namespace qmk_storage;

namespace {

constexpr std::size_t kKeyBlockSize = 32;
constexpr std::size_t kDigestSize = 20;
constexpr unsigned char kFillByte = 0xFF;
constexpr std::size_t kPieceSize = 8192;
// Kept lines fill buffers of this size, so that little of each is left empty.
constexpr std::size_t kKeptBufferSize = 8 * kPieceSize;
constexpr int32_t kKeyBits = 256;

TInfoReporter& InfoReporter() {
  static TInfoReporter reporter;
  return reporter;
}

TQmk_blowfish*& SharedCipher() {
  static TQmk_blowfish* cipher = nullptr;
  return cipher;
}

// A fixed-size byte area that is wiped when it goes out of scope.
template <std::size_t Size>
struct TWipedBytes {
  std::array<unsigned char, Size> bytes;
  ~TWipedBytes() { WipeBytes(bytes.data(), 0, Size); }
  unsigned char* data() { return bytes.data(); }
};

// Keys the cipher from the passphrase and leaves the encrypted key block (the
// check block) in checkBlock; the chain is restarted for the body.
void KeyCipher(TQmk_blowfish& cipher, const std::string& passphrase, unsigned char* checkBlock) {
  TWipedBytes<kKeyBlockSize> keyBlock;
  keyBlock.bytes.fill(kFillByte);
  {
    TQmk_sha1 sha1;
    sha1.HashStart();
    sha1.HashText(passphrase);
    sha1.HashFinish(keyBlock.data());
  }
  static_assert(kDigestSize < kKeyBlockSize);
  cipher.SetKey(keyBlock.data(), std::min(kKeyBits, cipher.MaxKeySize()));
  cipher.EncryptStream(keyBlock.data(), checkBlock, static_cast<int32_t>(kKeyBlockSize));
  cipher.RestartChain();
}

// Clears the cipher's key when the work on a file ends, however it ends.
class TKeyGuard {
 public:
  explicit TKeyGuard(TQmk_blowfish& cipher) : cipher_(cipher) {}
  ~TKeyGuard() { cipher_.ClearKey(); }
  TKeyGuard(const TKeyGuard&) = delete;
  TKeyGuard& operator=(const TKeyGuard&) = delete;

 private:
  TQmk_blowfish& cipher_;
};

[[noreturn]] void ThrowWriteError(const TAtomicFile& file, const std::string& fileName) {
  throw EInOutError("Error writing file " + fileName + ": " + file.ErrorString().toStdString());
}

void WriteOrThrow(TAtomicFile& file, const unsigned char* data, std::size_t count,
                  const std::string& fileName) {
  if (!file.Write(data, static_cast<qint64>(count))) ThrowWriteError(file, fileName);
}

// Reads up to count bytes; an error of the operating system raises EInOutError.
std::size_t ReadOrThrow(QIODevice& file, unsigned char* data, std::size_t count,
                        const std::string& fileName);

// Follows a write's bytes against the file it would replace. A container is the same
// bytes for the same text and passphrase, so a write that changes nothing is found,
// and is not committed: the file stays as it is and no backup is kept of it.
class TSameBytesCheck {
 public:
  TSameBytesCheck(const std::string& fileName, std::size_t newSize) {
    file_.setFileName(NativeName(fileName));
    same_ = OpenRegularFile(file_) && file_.size() == static_cast<qint64>(newSize);
  }

  void Follow(const unsigned char* data, std::size_t count) {
    if (!same_) return;
    // Only encrypted bytes pass here, so the buffer holds nothing to wipe.
    same_ = file_.read(reinterpret_cast<char*>(old_.data()), static_cast<qint64>(count)) ==
                static_cast<qint64>(count) &&
            std::equal(data, data + count, old_.begin());
  }

  // Every byte followed was the file's, and the file has no more.
  bool Unchanged() {
    char extra = 0;
    return same_ && file_.read(&extra, 1) == 0;
  }
  // The stamp of the file that Unchanged found to hold the bytes.
  TFileStamp Stamp() const { return StampOfDescriptor(file_.handle()); }

 private:
  QFile file_;
  std::array<unsigned char, kPieceSize> old_{};
  bool same_ = false;
};

std::size_t ReadOrThrow(QIODevice& file, unsigned char* data, std::size_t count,
                        const std::string& fileName) {
  std::size_t done = 0;
  while (done < count) {
    const qint64 got =
        file.read(reinterpret_cast<char*>(data + done), static_cast<qint64>(count - done));
    if (got < 0) {
      throw EInOutError("Error reading file " + fileName + ": " + file.errorString().toStdString());
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

// Calls found(p) for every p in [first, last) that holds byte, found with memchr.
template <typename Found>
void ForEachByte(char* first, char* last, char byte, Found found) {
  for (char* p = first;
       (p = static_cast<char*>(std::memchr(p, byte, static_cast<std::size_t>(last - p)))) !=
       nullptr;
       ++p) {
    found(p);
  }
}

// LF ends a line ('|'), CR is left out, every other byte stays. The runs between CRs
// are copied whole and the LFs then found with memchr, so a line costs a few library
// calls rather than a test per byte. Returns the number of '|' appended.
std::size_t AppendBytesAsText(std::string& text, const unsigned char* buffer, std::size_t count) {
  const std::size_t start = text.size();
  text.resize(start + count);
  char* const first = text.data() + start;
  char* out = first;
  const char* in = reinterpret_cast<const char*>(buffer);
  const char* const end = in + count;
  while (in < end) {
    const auto* cr =
        static_cast<const char*>(std::memchr(in, '\r', static_cast<std::size_t>(end - in)));
    const auto run = static_cast<std::size_t>((cr != nullptr ? cr : end) - in);
    std::memcpy(out, in, run);
    out += run;
    in += run + (cr != nullptr ? 1 : 0);
  }
  std::size_t bars = 0;
  ForEachByte(first, out, '|', [&bars](char*) { ++bars; });
  ForEachByte(first, out, '\n', [&bars](char* lineEnd) {
    *lineEnd = '|';
    ++bars;
  });
  text.resize(static_cast<std::size_t>(out - text.data()));
  return bars;
}

// The pieces of text that end in separator, when their number is known.
std::vector<std::string> SplitKnownCount(const std::string& text, char separator,
                                         std::size_t count) {
  std::vector<std::string> pieces;
  pieces.reserve(count);
  ForEachPiece(text, separator, [&pieces](std::string_view piece) { pieces.emplace_back(piece); });
  return pieces;
}

}  // namespace

TInfoReporter SetInfoReporter(TInfoReporter reporter) {
  return std::exchange(InfoReporter(), std::move(reporter));
}

TQmk_blowfish* SetSharedCipher(TQmk_blowfish* cipher) {
  return std::exchange(SharedCipher(), cipher);
}

void qmk_storage::ReportInfo(const std::string& text) {
  if (InfoReporter()) {
    InfoReporter()(text);
  } else {
    std::cerr << text << std::endl;
  }
}

std::string qmk_storage::OpenFailureMessage(const std::string& fileName) {
  return "Unable to open the out file:" + fileName;
}

bool qmk_storage::WriteContainer(const std::string& text, const std::string& fileName,
                                 const std::string& passphrase, const TBeforeReplace& beforeReplace,
                                 TWrittenFile* written) {
  // The new content goes to a temporary file beside the target and replaces it only
  // once complete, so a failed write leaves the previous file whole.
  TAtomicFile file(NativeName(fileName));
  if (!file.Open()) return false;

  std::unique_ptr<TQmk_blowfish> ownCipher;
  TQmk_blowfish* cipher = SharedCipher();
  if (cipher == nullptr) {
    ownCipher = std::make_unique<TQmk_blowfish>();
    cipher = ownCipher.get();
  }
  TSameBytesCheck same(fileName, kKeyBlockSize + text.size());
  QByteArray bytes;  // only encrypted bytes: nothing to wipe
  if (written != nullptr) bytes.reserve(static_cast<qsizetype>(kKeyBlockSize + text.size()));
  const auto keep = [&](const unsigned char* data, std::size_t count) {
    if (written != nullptr)
      bytes.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
  };
  {
    TKeyGuard keyGuard(*cipher);
    TWipedBytes<kPieceSize> piece;
    KeyCipher(*cipher, passphrase, piece.data());
    WriteOrThrow(file, piece.data(), kKeyBlockSize, fileName);
    same.Follow(piece.data(), kKeyBlockSize);
    keep(piece.data(), kKeyBlockSize);

    std::size_t offset = 0;
    do {
      const std::size_t count = std::min(kPieceSize, text.size() - offset);
      std::copy_n(text.data() + offset, count, piece.data());
      cipher->EncryptStream(piece.data(), piece.data(), static_cast<int32_t>(count));
      WriteOrThrow(file, piece.data(), count, fileName);
      same.Follow(piece.data(), count);
      keep(piece.data(), count);
      offset += count;
    } while (offset < text.size());
  }
  // The temporary file goes with file: no rename, and nothing for the hook to keep.
  if (same.Unchanged()) {
    if (written != nullptr) *written = {std::move(bytes), same.Stamp()};
    return true;
  }
  if (!file.Commit([&] {
        if (beforeReplace) beforeReplace(fileName);
      })) {
    ThrowWriteError(file, fileName);
  }
  if (written != nullptr) *written = {std::move(bytes), file.WrittenStamp()};
  return true;
}

bool qmk_storage::EncryptAndWipe(std::string& text, const std::string& fileName,
                                 const TBeforeReplace& beforeReplace, TWrittenFile* written) {
  struct TWipeOnExit {
    std::string& text;
    ~TWipeOnExit() { WipeString(text); }
  } wipe{text};
  return WriteContainer(text, fileName, PassphraseInUse(), beforeReplace, written);
}

void EncryptToFile(const std::string& text, const std::string& fileName,
                   const std::string& passphrase) {
  WriteReported(fileName, [&] {
    return WriteContainer(text, fileName, passphrase, InstalledBeforeReplace());
  });
}

TWriteResult EncryptToFileResult(const std::string& text, const std::string& fileName,
                                 const std::string& passphrase) {
  return EncryptToFileResult(text, fileName, passphrase, InstalledBeforeReplace());
}

TWriteResult EncryptToFileResult(const std::string& text, const std::string& fileName,
                                 const std::string& passphrase, const TBeforeReplace& beforeReplace,
                                 TWrittenFile* written) {
  return WriteResultOf(
      fileName, [&] { return WriteContainer(text, fileName, passphrase, beforeReplace, written); });
}

// Reading a container: the file opened, the cipher keyed and the check block compared,
// then the body decrypted piece by piece. The key is cleared when the reader goes.
class qmk_storage::TContainerReader {
 public:
  TContainerReader() : keyGuard_(cipher_) {}

  // Missing or Unreadable when the file cannot be opened or was written under another
  // passphrase. A file shorter than its check block raises EInOutError.
  TReadResult Open(const std::string& fileName, const std::string& passphrase) {
    fileName_ = fileName;
    file_.setFileName(NativeName(fileName));
    if (!OpenRegularFile(file_)) {
      return {DataFileExists(fileName) ? TReadOutcome::Unreadable : TReadOutcome::Missing,
              StatusMessage("Openen invoerbestand: " + fileName + " lukt niet.")};
    }
    return CheckKey(passphrase);
  }

  // The same for a container's bytes held in memory; name stands for the file in the
  // messages.
  TReadResult OpenBytes(const QByteArray& bytes, const std::string& name,
                        const std::string& passphrase) {
    fileName_ = name;
    buffer_.setData(bytes);
    buffer_.open(QIODevice::ReadOnly);
    in_ = &buffer_;
    return CheckKey(passphrase);
  }

  std::size_t BodySize() const {
    return static_cast<std::size_t>(std::max<qint64>(in_->size() - qint64(kKeyBlockSize), 0));
  }

  // Decrypts the next piece of the body onto the end of text, line ends marked; returns
  // the number of '|' added, and false in more once the last piece has been read.
  std::size_t AppendNextPiece(std::string& text, bool& more) {
    const std::size_t got = ReadOrThrow(*in_, piece_.data(), kPieceSize, fileName_);
    cipher_.DecryptStream(piece_.data(), piece_.data(), static_cast<int32_t>(got));
    more = got == kPieceSize;
    bytesRead_ += got;
    if (got > 0) lastByte_ = piece_.data()[got - 1];
    return AppendBytesAsText(text, piece_.data(), got);
  }

  std::size_t BytesRead() const { return bytesRead_; }
  // True when the body read so far is empty or ends in LF.
  bool EndsInLineBreak() const { return bytesRead_ == 0 || lastByte_ == '\n'; }

 private:
  // Keys the cipher and compares the check block at the start of the input.
  TReadResult CheckKey(const std::string& passphrase) {
    const std::string& fileName = fileName_;
    TWipedBytes<kKeyBlockSize> expected;
    KeyCipher(cipher_, passphrase, expected.data());
    if (ReadOrThrow(*in_, piece_.data(), kKeyBlockSize, fileName) < kKeyBlockSize) {
      throw EInOutError("Read beyond end of file: " + fileName + " is shorter than 32 bytes");
    }
    if (!std::equal(expected.bytes.begin(), expected.bytes.end(), piece_.data())) {
      return {TReadOutcome::Unreadable,
              StatusMessage("Decryption key incorrect: " + BareFileName(fileName)), true};
    }
    return {TReadOutcome::Read, " "};
  }

  QFile file_;
  QBuffer buffer_;
  QIODevice* in_ = &file_;
  TQmk_blowfish cipher_;
  TKeyGuard keyGuard_;
  TWipedBytes<kPieceSize> piece_;
  std::string fileName_;
  std::size_t bytesRead_ = 0;
  unsigned char lastByte_ = 0;
};

namespace {

// The whole decrypted text and its lines.
struct TPlainText {
  TPlainText() = default;
  // The lines point into text, so the object stays where it was made.
  TPlainText(const TPlainText&) = delete;
  TPlainText& operator=(const TPlainText&) = delete;
  ~TPlainText() { WipeString(text); }

  std::string text;                     // line ends marked with '|'
  std::vector<std::string_view> lines;  // the pieces of text that end in '|'
};

// DecryptToLines without the copy of each line: on success the text and its lines in
// plain; on failure plain is not touched.
TReadResult DecryptToPlainText(const std::string& fileName, const std::string& passphrase,
                               TPlainText& plain) {
  TContainerReader reader;
  TReadResult result = reader.Open(fileName, passphrase);
  if (!result.Ok()) return result;
  std::string& text = plain.text;
  WipeString(text);
  text.clear();
  text.reserve(reader.BodySize());
  std::size_t lineCount = 0;
  for (bool more = true; more;) lineCount += reader.AppendNextPiece(text, more);

  plain.lines.clear();
  plain.lines.reserve(lineCount);
  ForEachPiece(text, '|', [&plain](std::string_view line) { plain.lines.push_back(line); });
  return result;
}

}  // namespace

TLineReader::TLineReader() : reader_(std::make_unique<TContainerReader>()) {}

TLineReader::~TLineReader() {
  for (std::string& text : kept_) WipeString(text);
  WipeString(pending_);
}

TReadResult TLineReader::Open(const std::string& fileName, const std::string& passphrase) {
  TReadResult result = reader_->Open(fileName, passphrase);
  if (!result.Ok()) return result;
  pending_.reserve(2 * kPieceSize);
  more_ = true;
  return result;
}

TReadResult TLineReader::OpenBytes(const QByteArray& bytes, const std::string& name,
                                   const std::string& passphrase) {
  TReadResult result = reader_->OpenBytes(bytes, name, passphrase);
  if (!result.Ok()) return result;
  pending_.reserve(2 * kPieceSize);
  more_ = true;
  return result;
}

bool TLineReader::NextLine(std::string_view& line) {
  for (;;) {
    // Bytes before scanned_ are known to hold no line end: a long line is searched once.
    const std::size_t from = std::max(next_, scanned_);
    const void* bar = std::memchr(pending_.data() + from, '|', pending_.size() - from);
    if (bar != nullptr) {
      const auto end = static_cast<std::size_t>(static_cast<const char*>(bar) - pending_.data());
      line = std::string_view(pending_).substr(next_, end - next_);
      next_ = end + 1;
      return true;
    }
    scanned_ = pending_.size();
    if (!more_) return false;  // what follows the last line end is no line
    MakeRoomForPiece();
    reader_->AppendNextPiece(pending_, more_);
  }
}

// Appending within the capacity never moves the text, so the views given stay valid.
void TLineReader::MakeRoomForPiece() {
  if (pending_.capacity() - pending_.size() >= kPieceSize) return;
  const std::string_view unfinished = std::string_view(pending_).substr(next_);
  if (pendingKept_) {
    // The kept lines stay where they are; the unfinished line starts a new buffer.
    std::string fresh;
    fresh.reserve(
        std::max(kKeptBufferSize, unfinished.size() + unfinished.size() / 2 + kPieceSize));
    fresh.assign(unfinished);
    kept_.push_back(std::move(pending_));
    pending_ = std::move(fresh);
    pendingKept_ = false;
  } else {
    WipeBytes(pending_.data(), 0, next_);
    pending_.erase(0, next_);
  }
  scanned_ -= next_;
  next_ = 0;
  if (pending_.capacity() < pending_.size() + kPieceSize) {
    // A line longer than a piece: move to a buffer half as large again and wipe the old
    // one, so that the two together stay within three times the line. No view points into
    // it: the line has not been given yet.
    std::string larger;
    larger.reserve(pending_.size() + pending_.size() / 2 + kPieceSize);
    larger.assign(pending_);
    WipeString(pending_);
    pending_.swap(larger);
  }
}

bool TLineReader::EndsInLineBreak() const {
  return !more_ && reader_->EndsInLineBreak();
}

std::size_t TLineReader::BodySize() const {
  return reader_->BodySize();
}

std::size_t TLineReader::EstimatedLeft(std::size_t itemsSoFar) const {
  // The share of the body taken so far: decrypted, less what waits in pending_.
  const std::size_t waiting = pending_.size() - next_;
  const std::size_t decrypted = reader_->BytesRead();
  if (decrypted <= waiting) return 0;
  const std::size_t taken = decrypted - waiting;
  const std::size_t body = std::max(reader_->BodySize(), decrypted);
  return static_cast<std::size_t>(static_cast<double>(itemsSoFar) *
                                  static_cast<double>(body - taken) / static_cast<double>(taken));
}

void DecryptToLines(const std::string& fileName, const std::string& passphrase, char& StatusFlag,
                    std::string& StatusText, std::vector<std::string>& lines) {
  TPlainText plain;
  const TReadResult result = DecryptToPlainText(fileName, passphrase, plain);
  StatusFlag = result.Ok() ? '0' : '1';
  StatusText = result.message;
  if (!result.Ok()) return;
  std::vector<std::string> pieces;
  pieces.reserve(plain.lines.size());
  for (const std::string_view line : plain.lines) pieces.emplace_back(line);
  lines = std::move(pieces);
}

std::string BytesToText(const unsigned char* buffer, std::size_t count) {
  std::string text;
  text.reserve(count);
  AppendBytesAsText(text, buffer, count);
  return text;
}

std::vector<std::string> SplitText(const std::string& text, char separator) {
  std::size_t count = 0;
  ForEachPiece(text, separator, [&count](std::string_view) { ++count; });
  return SplitKnownCount(text, separator, count);
}
