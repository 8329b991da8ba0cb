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

constexpr store::Property<Movie> kMovieEntries[] = {
#define VYRO_ENTRY(name, T, dirty, getter) {VYRO_PROPERTY_ENTRY(Movie, name, T)},
    VYRO_MOVIE_PROPERTIES(VYRO_ENTRY)
#undef VYRO_ENTRY
};
constexpr store::PropertyTable kMovieProperties("Movie", kMovieEntries);

}  // namespace

Variant Movie::Get(std::string_view name) const { return kMovieProperties.Get(*this, name); }

void Movie::Let(std::string_view name, const Variant& value) {
  kMovieProperties.Let(*this, name, value);
}

const std::vector<std::string>& Movie::PropertyNames() {
  static const std::vector<std::string> names = kMovieProperties.Names();
  return names;
}

}  // namespace vyro
