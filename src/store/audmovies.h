#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "store/property.h"

namespace vyro {

#define VYRO_AUDMOVIES_PROPERTIES(X) \
  X(Size, Int32)                     \
  X(Height, Int32)                   \
  X(Ypos, Int32)                     \
  X(XPos, Int32)                     \
  X(ZoomLevel, Var)                  \
  X(LoopEnd, Var)                    \
  X(LoopStart, Var)                  \
  X(Playspeed, Var)                  \
  X(Path, Text)                      \
  X(MovieName, Text)                 \
  X(PlayFullScreen, Flag)            \
  X(MoviePlayTime, Var)              \
  X(PlayCount, Int16)

// One audio-animation clip: a short video played beside an entry that has only sound. A plain
// value holder without read defaults or a changed flag; every property has a getter `Name()`, a
// setter `Name(value)`, and is reached by name (Get/Let).
class AudMovies {
 public:
#define VYRO_DECLARE(name, T)                                 \
  const store::T& name() const { return name##_; }            \
  void name(const store::T& v) { name##_ = v; }
  VYRO_AUDMOVIES_PROPERTIES(VYRO_DECLARE)
#undef VYRO_DECLARE

  // Access by property name (any letter case): error 438 for an unknown name; a value that does
  // not convert raises the conversion's error and stores nothing.
  Variant Get(std::string_view name) const;
  void Let(std::string_view name, const Variant& value);
  static const std::vector<std::string>& PropertyNames();

 private:
#define VYRO_FIELD(name, T) store::T name##_{};
  VYRO_AUDMOVIES_PROPERTIES(VYRO_FIELD)
#undef VYRO_FIELD
};

}  // namespace vyro
