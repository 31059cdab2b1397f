// clip on a real X server (Xvfb): the text is there, marked secret, while clip waits, and
// gone afterwards; text that another program copied meanwhile is left alone. Without a
// graphical session: the arguments are checked first, then one sentence and status 1.

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include "CliTestSupport.h"
#include "tests/support/Secrets.h"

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
    clip.start(QString::fromStdString(program_),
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
  EXPECT_SECRET_EQ(AwaitClipboard("\u20acuro\n"), "\u20acuro\nsecret\n");
  ASSERT_TRUE(clip.waitForFinished(20000));
  EXPECT_EQ(clip.exitCode(), 0) << clip.readAllStandardError().toStdString();
  EXPECT_SECRET_EQ(clip.readAllStandardOutput(), "");
  EXPECT_EQ(ReadClipboard().rfind("\n", 0), 0u);  // empty
}

TEST_F(ClipTest, TextCopiedByAnotherProgramMeanwhileStays) {
  QProcess clip;
  StartClip(clip, {"clip", "Personal", "Mail", "--user-id", "--seconds", "2"});
  EXPECT_SECRET_EQ(AwaitClipboard("alice\n"), "alice\nsecret\n");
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
  EXPECT_SECRET_EQ(AwaitClipboard("pw\"1,x\n"), "pw\"1,x\nsecret\n");
  clip.terminate();
  ASSERT_TRUE(clip.waitForFinished(10000));
  EXPECT_EQ(clip.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(clip.exitCode(), 0);
  EXPECT_EQ(ReadClipboard().rfind("\n", 0), 0u);
}

// The test's environment as a terminal outside any desktop has it: no display named and no
// platform chosen, so the program finds its own way to (no) window system.
QProcessEnvironment WithoutSession(const QString& home) {
  QProcessEnvironment env = CliEnvironment(home);
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  return env;
}

// An X display number that no server serves here.
QString UnservedDisplay() {
  for (int number = 4071;; ++number) {
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
    const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(number);
    if (!QFileInfo::exists(socket) && !QFileInfo::exists(lock)) {
      return QStringLiteral(":%1").arg(number);
    }
  }
}

class ClipWithoutSessionTest : public TCliTest {
 protected:
  void SetUp() override {
    TCliTest::SetUp();
    MakeStandardFolder();
  }
  TCliResult Clip(const QStringList& args, const QProcessEnvironment& env) const {
    return RunPlain(QStringList{QStringLiteral("--data"), data_, QStringLiteral("clip")} + args,
                    env, "secret1\n");
  }
};

TEST_F(ClipWithoutSessionTest, AUsageErrorIsToldBeforeAnyWindowSystemIsTried) {
  const TCliResult result = Clip({"Personal", "Mail", "--seconds", "abc"}, WithoutSession(home_));
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_SECRET_EQ(result.out, "");
  EXPECT_EQ(result.err.rfind("quillmark-cli: --seconds needs a whole number", 0), 0u) << result.err;
}

TEST_F(ClipWithoutSessionTest, NoReachableDisplayIsOneSentenceAndStatusOne) {
  struct TCase {
    const char* variable;  // nullptr: no display named at all
    QString value;
  };
  const TCase cases[] = {
      {nullptr, {}},
      {"DISPLAY", UnservedDisplay()},
      {"WAYLAND_DISPLAY", QStringLiteral("no-such-wayland-socket")},
  };
  for (const TCase& session : cases) {
    QProcessEnvironment env = WithoutSession(home_);
    if (session.variable != nullptr) env.insert(QLatin1String(session.variable), session.value);
    const std::string shown = session.variable != nullptr ? session.variable : "nothing";
    const TCliResult result = Clip({"Personal", "Mail"}, env);
    EXPECT_EQ(result.exitCode, 1) << shown;  // -1 when Qt aborted
    EXPECT_SECRET_EQ(result.out, "") << shown;
    EXPECT_EQ(result.err,
              "quillmark-cli: There is no graphical session: no X11 or Wayland display could "
              "be reached.\n")
        << shown;
  }
}

// ClearClipboardSeconds above a day is a day, as --seconds is: 2147484 overflowed the
// timer (the clipboard was never cleared), 4294968 cleared it after 0.7 s.
TEST_F(ClipTest, ClearClipboardSecondsAboveADayIsADay) {
  RunInstalledCopy();
  for (const char* seconds : {"2147484", "4294968", "99999999999"}) {
    SCOPED_TRACE(seconds);
    WriteUserSettings(QByteArray("[Settings]\nClearClipboardSeconds=") + seconds + "\n");
    QProcess clip;
    StartClip(clip, {"clip", "Personal", "Mail"});
    EXPECT_SECRET_EQ(AwaitClipboard("pw\"1,x\n"), "pw\"1,x\nsecret\n") << "not copied";
    QThread::msleep(1500);
    EXPECT_SECRET_EQ(ReadClipboard(), "pw\"1,x\nsecret\n") << "cleared early";
    clip.terminate();
    ASSERT_TRUE(clip.waitForFinished(10000));
    const std::string err = clip.readAllStandardError().toStdString();
    EXPECT_NE(err.find("Copied the password of Mail to the clipboard; it is cleared in 86400 "
                       "seconds.\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(ReadClipboard().rfind("\n", 0), 0u);
  }
}

}  // namespace
