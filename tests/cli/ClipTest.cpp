// clip on a real X server (Xvfb): the text is there, marked secret, while clip waits, and
// gone afterwards; text that another program copied meanwhile is left alone.

#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include "CliTestSupport.h"

namespace {

class ClipTest : public TCliTest {
 protected:
  void SetUp() override {
    TCliTest::SetUp();
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
      GTEST_SKIP() << "Xvfb is not installed";
    }
    xvfb_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                         QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(xvfb_.waitForStarted(10000));
    while (!xvfb_.canReadLine() && xvfb_.waitForReadyRead(10000)) {
    }
    const QString display = QString::fromLatin1(xvfb_.readLine()).trimmed();
    ASSERT_FALSE(display.isEmpty());
    env_ = CliEnvironment(home_);
    env_.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + display);
    env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    MakeStandardFolder();
  }

  void TearDown() override {
    xvfb_.terminate();
    xvfb_.waitForFinished(5000);
  }

  void StartProbe(QProcess& probe, const QStringList& args) const {
    probe.setProcessEnvironment(env_);
    probe.start(QStringLiteral(QMK_CLIPBOARD_PROBE), args);
    ASSERT_TRUE(probe.waitForStarted(10000));
  }

  std::string ReadClipboard() const {
    QProcess probe;
    StartProbe(probe, {QStringLiteral("read")});
    probe.waitForFinished(10000);
    return probe.readAllStandardOutput().toStdString();
  }

  void StartClip(QProcess& clip, const QStringList& args) const {
    clip.setProcessEnvironment(env_);
    clip.start(QStringLiteral(QMK_CLI_PROGRAM),
               QStringList{QStringLiteral("--data"), data_} + args);
    ASSERT_TRUE(clip.waitForStarted(10000));
    clip.write("secret1\n");
    clip.waitForBytesWritten(10000);  // without an event loop, only a wait sends it
    clip.closeWriteChannel();
  }

  // Waits until the clipboard shows text, for at most ten seconds.
  std::string AwaitClipboard(const std::string& text) const {
    std::string seen;
    for (int i = 0; i < 50 && seen.rfind(text, 0) != 0; ++i) {
      QThread::msleep(200);
      seen = ReadClipboard();
    }
    return seen;
  }

  QProcess xvfb_;
  QProcessEnvironment env_;
};

TEST_F(ClipTest, PasswordIsOnTheClipboardMarkedSecretThenCleared) {
  QProcess clip;
  StartClip(clip, {"clip", "Personal", "caf\u00e9", "--seconds", "3"});
  EXPECT_EQ(AwaitClipboard("\u20acuro\n"), "\u20acuro\nsecret\n");
  ASSERT_TRUE(clip.waitForFinished(20000));
  EXPECT_EQ(clip.exitCode(), 0) << clip.readAllStandardError().toStdString();
  EXPECT_EQ(clip.readAllStandardOutput().toStdString(), "");
  EXPECT_EQ(ReadClipboard().rfind("\n", 0), 0u);  // empty
}

TEST_F(ClipTest, TextCopiedByAnotherProgramMeanwhileStays) {
  QProcess clip;
  StartClip(clip, {"clip", "Personal", "Mail", "--user-id", "--seconds", "2"});
  EXPECT_EQ(AwaitClipboard("alice\n"), "alice\nsecret\n");
  QProcess other;
  StartProbe(other,
             {QStringLiteral("set"), QStringLiteral("copied elsewhere"), QStringLiteral("8")});
  ASSERT_TRUE(clip.waitForFinished(20000));
  EXPECT_EQ(clip.exitCode(), 0);
  EXPECT_EQ(ReadClipboard().rfind("copied elsewhere\n", 0), 0u);
  other.kill();
  other.waitForFinished(5000);
}

TEST_F(ClipTest, AnInterruptEndsTheWaitAndClearsAtOnce) {
  QProcess clip;
  StartClip(clip, {"clip", "Personal", "Mail", "--seconds", "600"});
  EXPECT_EQ(AwaitClipboard("pw\"1,x\n"), "pw\"1,x\nsecret\n");
  clip.terminate();
  ASSERT_TRUE(clip.waitForFinished(10000));
  EXPECT_EQ(clip.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(clip.exitCode(), 0);
  EXPECT_EQ(ReadClipboard().rfind("\n", 0), 0u);
}

}  // namespace
