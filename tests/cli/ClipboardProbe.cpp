// Reads or sets the desktop's clipboard for the clip tests, as another program would.
//   cli_clipboard_probe read        prints the text and, on a line of its own, the
//                                   password-manager hint if the text carries one
//   cli_clipboard_probe set TEXT N  owns the clipboard with TEXT for N seconds

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  const QStringList args = application.arguments();
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (args.size() == 2 && args[1] == QLatin1String("read")) {
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    std::printf("%s\n", clipboard->text(QClipboard::Clipboard).toUtf8().constData());
    if (data != nullptr) {
      std::printf("%s\n", data->data(QStringLiteral("x-kde-passwordManagerHint")).constData());
    }
    return 0;
  }
  if (args.size() == 4 && args[1] == QLatin1String("set")) {
    clipboard->setText(args[2], QClipboard::Clipboard);
    QTimer::singleShot(args[3].toInt() * 1000, &application, &QCoreApplication::quit);
    return QGuiApplication::exec();
  }
  return 2;
}
