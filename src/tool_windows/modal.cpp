/*
 * Keeps one program-wide hook that ShowModal consults at each call, and sets widget geometry from
 * twips.
 */
#include "tool_windows/modal.h"

#include "base/twips.h"

#include <QDialog>
#include <QWidget>

namespace vyro::tool_windows {

namespace {
ModalHook& hook() {
  static ModalHook h;
  return h;
}
}  // namespace

ModalHook SetModalHook(ModalHook h) {
  ModalHook previous = std::move(hook());
  // The moved-from hook is in an unspecified state until this assignment gives it a value, empty
  // or not.
  hook() = std::move(h);
  return previous;
}

void ShowModal(QDialog& dialog) {
  dialog.setModal(true);
  if (hook()) {
    dialog.show();
    hook()(dialog);
    dialog.hide();
    return;
  }
  dialog.exec();
}

void PlaceTwips(QWidget* w, double left, double top, double width, double height) {
  w->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}

}  // namespace vyro::tool_windows
