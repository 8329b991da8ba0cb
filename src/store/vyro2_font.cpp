// The settings' text font linked to a font object of a window: QtGui, so in the store's window
// library rather than in `store_core`.
#include <QFont>

#include "store/vyro2.h"

namespace vyro {

void Vyro2::LinkTextFont(std::shared_ptr<const QFont> font) {
  textFontLink_ = std::move(font);
  textFontFamily_ = textFontLink_ ? std::function<std::string()>([link = textFontLink_.get()] {
    return link->family().toStdString();
  })
                                  : nullptr;
}

}  // namespace vyro
