#include "desktop/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void CopySecretToClipboard(const QString& text) {
  auto* data = new QMimeData;
  data->setText(text);
  // Clipboard managers (Klipper and those following it) leave such entries out of their history.
  data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
  QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}
