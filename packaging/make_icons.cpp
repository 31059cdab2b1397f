// Draws the application icon in the hicolor theme sizes into packaging/icons/.
// The PNGs are kept in the repository; build the target qmk_make_icons and run
// it with the icons folder as its argument after changing the drawing. It is the
// window icon's own drawing (Quill, widgets/resources/Drawing.h), so the launcher
// and the window show the same picture.

#include <QDir>
#include <QString>
#include <cstdio>

#include "widgets/resources/Drawing.h"

namespace {

bool SaveIcon(const QString& folder, int size) {
  const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(folder).arg(size);
  if (!QDir().mkpath(dir)) return false;
  return DrawnPicture(size, Quill).save(dir + QStringLiteral("/com.orvanto.Quillmark.png"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qmk_make_icons <icons folder>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  bool ok = true;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    if (!SaveIcon(folder, size)) {
      std::fprintf(stderr, "cannot write the %d-pixel icon\n", size);
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
