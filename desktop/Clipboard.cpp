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

void KeepTextOffPrimarySelection() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The change is told inside the call that took the selection, so the selection is given
  // up before the program reads another request from the window system.
  QObject::connect(
      clipboard, &QClipboard::selectionChanged, clipboard,
      [clipboard] {
        if (clipboard->ownsSelection()) clipboard->clear(QClipboard::Selection);
      },
      Qt::DirectConnection);
}
