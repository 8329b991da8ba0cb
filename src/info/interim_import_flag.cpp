// gAddingWebPage belongs to the media import (src/editing). Interim: until the import defines it,
// this weak definition stands in; the import's own definition takes its place when it is there.
#include "info/interim_import_flag.h"

namespace vyro {

__attribute__((weak)) bool gAddingWebPage = false;

}  // namespace vyro
