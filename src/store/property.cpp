/*
 * Compares property names without regard to ASCII letter case and raises the error for an unknown
 * one.
 */
#include "store/property.h"

namespace vyro::store {

bool SamePropertyName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

void RaiseNoSuchMember(std::string_view className, std::string_view name) {
  // The last argument joins class and property, as in "Movie.Foo" for an unknown name "Foo".
  throw Error(NoSuchMember, "Object doesn't support this property or method",
              std::string(className) + "." + std::string(name));
}

}  // namespace vyro::store
