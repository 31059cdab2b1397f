#include "widgets/Pictures.h"

#include <QtGlobal>

// Q_INIT_RESOURCE may not stand inside a namespace.
static void RegisterPictures() {
  Q_INIT_RESOURCE(pictures);
}

void LoadPictures() {
  static const bool loaded = [] {
    RegisterPictures();
    return true;
  }();
  (void)loaded;
}
