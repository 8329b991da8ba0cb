#include "store/movie.h"

namespace vyro {

std::string Movie::AltName() const {
  if (AltName_.empty()) AltName_.assign(1, ' ');
  return AltName_;
}

Variant Movie::ZoomLevel() const {
  if (ZoomLevel_.isEmpty() || (ZoomLevel_.type() == Variant::Type::String && ZoomLevel_.toString().empty()))
    return Variant("100%");
  return ZoomLevel_;
}

Variant Movie::Balance() const {
  if (Balance_.isEmpty()) Balance_ = Variant::Integer(1000);
  return Balance_;
}

int32_t Movie::Playspeed() const {
  if (Playspeed_ == 0) Playspeed_ = 10;
  return Playspeed_;
}

namespace {

struct MovieProperty {
  const char* name;
  Variant (*get)(const Movie&);
  void (*let)(Movie&, const Variant&);
};

const MovieProperty kMovieProperties[] = {
#define VYRO_ENTRY(name, T, dirty, getter)                                    \
  {#name, [](const Movie& m) { return store::ToVariant(m.name()); },          \
   [](Movie& m, const Variant& v) { m.name(store::FromVariant<store::T>(v)); }},
    VYRO_MOVIE_PROPERTIES(VYRO_ENTRY)
#undef VYRO_ENTRY
};

}  // namespace

Variant Movie::Get(std::string_view name) const {
  const MovieProperty* p = store::FindProperty(kMovieProperties, name);
  if (!p) store::RaiseNoSuchMember("Movie", name);
  return p->get(*this);
}

void Movie::Let(std::string_view name, const Variant& value) {
  const MovieProperty* p = store::FindProperty(kMovieProperties, name);
  if (!p) store::RaiseNoSuchMember("Movie", name);
  p->let(*this, value);
}

const std::vector<std::string>& Movie::PropertyNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const MovieProperty& p : kMovieProperties) n.emplace_back(p.name);
    return n;
  }();
  return names;
}

}  // namespace vyro
