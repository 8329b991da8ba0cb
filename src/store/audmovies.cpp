/*
 * Routes access by name through one constant table built from the header's property list, so a
 * property added there needs no edit here.
 */
#include "store/audmovies.h"

namespace vyro {

namespace {

constexpr store::Property<AudMovies> kClipEntries[] = {
#define VYRO_ENTRY(name, T) {VYRO_PROPERTY_ENTRY(AudMovies, name, T)},
    VYRO_AUDMOVIES_PROPERTIES(VYRO_ENTRY)
#undef VYRO_ENTRY
};
constexpr store::PropertyTable kClipProperties("AudMovies", kClipEntries);

}  // namespace

Variant AudMovies::Get(std::string_view name) const { return kClipProperties.Get(*this, name); }

void AudMovies::Let(std::string_view name, const Variant& value) {
  kClipProperties.Let(*this, name, value);
}

const std::vector<std::string>& AudMovies::PropertyNames() {
  // Built on the first call and then kept, so the returned reference stays valid.
  static const std::vector<std::string> names = kClipProperties.Names();
  return names;
}

}  // namespace vyro
