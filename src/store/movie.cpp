/*
 * Gives entries their pooled memory and supplies the reads that need more than returning a field:
 * defaults, and a file kind read on demand. Access by name goes through the same getters and
 * setters, so defaults, the late read and the change mark apply there too.
 */
#include "store/movie.h"

#include <new>

#include "base/sanitizer_build.h"
#include "platform/system/system.h"
#include "store/file_analysis.h"
#include "store/slot_pool.h"

// The sanitizer tree takes entries from the ordinary heap, so that it sees every misuse of one.
#define VYRO_ENTRY_POOL (!VYRO_SANITIZER_BUILD)

namespace vyro {

namespace {
#if VYRO_ENTRY_POOL
// Never destroyed: entries may still be given back while the program ends.
store::SlotPool& EntryPool() {
  static store::SlotPool* pool = new store::SlotPool(sizeof(Movie));
  return *pool;
}
#endif
}  // namespace

// The size test must match the one in delete, so that memory goes back to where it came from; a
// derived class of another size uses the ordinary heap.
void* Movie::operator new(size_t size) {
#if VYRO_ENTRY_POOL
  if (size == sizeof(Movie)) return EntryPool().Take();
#endif
  return ::operator new(size);
}

void Movie::operator delete(void* p, size_t size) noexcept {
#if VYRO_ENTRY_POOL
  if (size == sizeof(Movie)) return EntryPool().Give(p);
#endif
  ::operator delete(p);
}

void Movie::ReserveRoom(size_t count) noexcept {
#if VYRO_ENTRY_POOL
  // The count is a total that includes slots already made, not an addition to them.
  EntryPool().Reserve(count);
#else
  (void)count;
#endif
}

std::string Movie::FType() const {
  if (kindFromFile_) ReadKindFromFile();
  return FType_;
}

void Movie::ReadKindFromFile() const {
  // Cleared first, so a read that throws is not tried again and FType_ keeps its earlier value.
  kindFromFile_ = false;
  FType_ = KindText(system::BinaryKindOf(Path_ + MovieName_));
}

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
  // Stored straight into the field, not through the setter, so a read leaves IsDirty_ alone.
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
