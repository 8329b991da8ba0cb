// The colour numbers as Qt's colours (QtGui): a library of their own, `base_gui`, so that `base`
// needs QtCore only.
#include "base/colour.h"

#include <QColor>

namespace vyro {

QColor ToQColor(int32_t colour) {
  const uint32_t c = static_cast<uint32_t>(colour);
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

int32_t FromQColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }

}  // namespace vyro
