// The container reader on a valid check block followed by arbitrary bytes. The first
// input byte chooses what the rest is: the encrypted body itself (odd) or a plain text
// that is encrypted first (even), so that line ends, CRs and '|' fall where the fuzzer
// puts them, across the 8192-byte pieces too. Every reader of the container must find
// the lines that the independent implementation finds.

#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "storage/ContainerText.h"
#include "storage/QuillmarkFileAccessU.h"
#include "tests/storage/ReferenceContainer.h"

namespace {

std::vector<std::string> LinesByLineReader(const std::string& path) {
  qmk_storage::TLineReader reader;
  QMK_FUZZ_CHECK(reader.Open(path, ContainerPassphrase()).Ok());
  std::vector<std::string> lines;
  for (std::string_view line; reader.NextLine(line);) lines.emplace_back(line);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qmk_fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool encryptedBody = (data[0] & 1) != 0;
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string path = qmk_fuzz::ScratchPath("QMKBODY.DAT");
  std::string plain;
  if (encryptedBody) {
    const std::string file = reference::CheckBlock(ContainerPassphrase()) + rest;
    qmk_fuzz::WriteBytes(path, file.data(), file.size());
    plain = reference::Decrypt(file, ContainerPassphrase()).value();
  } else {
    plain = rest;
    qmk_fuzz::WriteContainer(path, plain);
  }
  const std::vector<std::string> expected = reference::LinesOf(plain);

  char flag = '?';
  std::string status;
  std::vector<std::string> lines{"untouched"};
  DecryptToLines(path, ContainerPassphrase(), flag, status, lines);
  QMK_FUZZ_CHECK(flag == '0' && status == " ");
  QMK_FUZZ_CHECK(lines == expected);
  QMK_FUZZ_CHECK(LinesByLineReader(path) == expected);

  // The text steps alone agree with the reader.
  const auto* bytes = reinterpret_cast<const unsigned char*>(plain.data());
  QMK_FUZZ_CHECK(SplitText(BytesToText(bytes, plain.size()), '|') == expected);
  return 0;
}
