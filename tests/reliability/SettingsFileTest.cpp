// A settings file edited by hand may end in a CR without LF. A value on that last line
// reads the same before and after another key is written behind it (found by fuzzing).

#include <QString>

#include "platform/IniFile.h"
#include "tests/reliability/ReliabilitySupport.h"

namespace {

using SettingsFileTest = TReliabilityTest;

TEST_F(SettingsFileTest, LastLineEndingInACarriageReturnReadsTheSameAfterAWrite) {
  const QString section = QStringLiteral("Settings");
  const QString path = QString::fromStdString(Path("Quillmrk.ini"));
  for (const char* content : {"[Settings]\nStayOnTop=0\r", "[Settings]\r\nStayOnTop=0 \r",
                              "[Settings]\nStayOnTop=0\r\r\n"}) {
    SCOPED_TRACE(content);
    WriteFileBytes(path.toStdString(), content);
    TIniFile ini(path);
    EXPECT_FALSE(ini.ReadBool(section, QStringLiteral("StayOnTop"), true));
    ini.WriteBool(section, QStringLiteral("PrintPassword"), false);
    EXPECT_FALSE(ini.ReadBool(section, QStringLiteral("StayOnTop"), true));
    EXPECT_FALSE(ini.ReadBool(section, QStringLiteral("PrintPassword"), true));
  }
}

}  // namespace
