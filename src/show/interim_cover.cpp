// The collection show's cover window, as far as the other parts ask about it. Interim: the show
// builds it; until then no show runs and the cover is never visible.
#include "shell/windows.h"

namespace vyro {

CoverWindow& frmCover() {
  static CoverWindow w;
  return w;
}

}  // namespace vyro
