#include "store/property.h"

namespace vyro::store {

void RaiseNoSuchMember(std::string_view className, std::string_view name) {
  throw Error(NoSuchMember, "Object doesn't support this property or method",
              std::string(className) + "." + std::string(name));
}

}  // namespace vyro::store
