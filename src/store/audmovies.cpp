#include "store/audmovies.h"

namespace vyro {

namespace {

struct ClipProperty {
  const char* name;
  Variant (*get)(const AudMovies&);
  void (*let)(AudMovies&, const Variant&);
};

const ClipProperty kClipProperties[] = {
#define VYRO_ENTRY(name, T)                                                      \
  {#name, [](const AudMovies& c) { return store::ToVariant(c.name()); },         \
   [](AudMovies& c, const Variant& v) { c.name(store::FromVariant<store::T>(v)); }},
    VYRO_AUDMOVIES_PROPERTIES(VYRO_ENTRY)
#undef VYRO_ENTRY
};

}  // namespace

Variant AudMovies::Get(std::string_view name) const {
  const ClipProperty* p = store::FindProperty(kClipProperties, name);
  if (!p) store::RaiseNoSuchMember("AudMovies", name);
  return p->get(*this);
}

void AudMovies::Let(std::string_view name, const Variant& value) {
  const ClipProperty* p = store::FindProperty(kClipProperties, name);
  if (!p) store::RaiseNoSuchMember("AudMovies", name);
  p->let(*this, value);
}

const std::vector<std::string>& AudMovies::PropertyNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const ClipProperty& p : kClipProperties) n.emplace_back(p.name);
    return n;
  }();
  return names;
}

}  // namespace vyro
