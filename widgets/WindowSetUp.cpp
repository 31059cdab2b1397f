#include "widgets/WindowSetUp.h"

#include <QWidget>

#include "widgets/Pictures.h"
#include "widgets/WidgetFactories.h"

namespace {

Qt::WindowFlags FlagsOf(TWindowFrame frame) {
  switch (frame) {
    case TWindowFrame::Main:
      return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    case TWindowFrame::Fixed:
      return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    case TWindowFrame::Sizeable:
      break;
  }
  return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
         Qt::WindowCloseButtonHint;
}

}  // namespace

void SetUpWindow(QWidget* window, TWindowFrame frame, int fontPixels, QSize clientSize) {
  LoadPictures();
  window->setWindowFlags(FlagsOf(frame));
  window->setFont(PixelFont(fontPixels));
  window->resize(clientSize);
}
