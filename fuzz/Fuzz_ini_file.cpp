// The settings file reader and in-place writer on arbitrary files. After a key is
// written it reads back as written, and the other two keys read as before.

#include <QString>
#include <array>

#include "fuzz/FuzzSupport.h"
#include "platform/IniFile.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qmk_fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the key, the value and the defaults the reads use.
  const unsigned choice = data[0];
  const std::string path = qmk_fuzz::ScratchPath("Quillmrk.ini");
  qmk_fuzz::WriteBytes(path, data + 1, size - 1);

  const QString section = QStringLiteral("Settings");
  const std::array<QString, 3> keys = {QStringLiteral("StayOnTop"), QStringLiteral("SortSafe"),
                                       QStringLiteral("PrintPassword")};
  const bool fallback = (choice & 8) != 0;
  TIniFile ini(QString::fromStdString(path));
  std::array<bool, 3> before{};
  for (std::size_t k = 0; k < keys.size(); ++k)
    before[k] = ini.ReadBool(section, keys[k], fallback);

  const std::size_t written = (choice & 3) % keys.size();
  const bool value = (choice & 4) != 0;
  ini.WriteBool(section, keys[written], value);
  // The file as written, read afresh, and the reader that wrote it agree.
  const TIniFile reread(QString::fromStdString(path));
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const bool expected = k == written ? value : before[k];
    QMK_FUZZ_CHECK(reread.ReadBool(section, keys[k], fallback) == expected);
    QMK_FUZZ_CHECK(ini.ReadBool(section, keys[k], fallback) == expected);
  }
  // Writing the same value again changes nothing.
  const std::string once = qmk_fuzz::ReadBytes(path);
  ini.WriteBool(section, keys[written], value);
  QMK_FUZZ_CHECK(qmk_fuzz::ReadBytes(path) == once);
  return 0;
}
