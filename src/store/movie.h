#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/property.h"

namespace vyro {

// The properties of an entry: name, type, whether a write marks the entry changed, and how the
// read goes: Plain; Default, the read supplies a default (the getter is written out in
// movie.cpp); Kind, FType, which may be waiting to be read from the entry's file; Names, Path and
// MovieName, which name that file; Apart, a plain value that few entries ever set (no collection
// file holds it), kept out of the entry until one of them is set.
#define VYRO_MOVIE_PROPERTIES(X)          \
  X(DispChange, Flag, false, Plain)       \
  X(Dsize, Int32, false, Plain)           \
  X(Ypos, Int32, false, Plain)            \
  X(XPos, Int32, false, Plain)            \
  X(AltName, Text, false, Default)        \
  X(SelectedTime, Var, false, Apart)      \
  X(ThumbfilePath, Var, false, Apart)     \
  X(ThumbFileName, Text, false, Apart)    \
  X(Copyrightdata, Var, false, Apart)     \
  X(IsDirty, Flag, false, Plain)          \
  X(FType, Text, false, Kind)             \
  X(AttribC, Flag, false, Plain)          \
  X(AttribA, Flag, false, Plain)          \
  X(AttribS, Flag, false, Plain)          \
  X(AttribH, Flag, false, Plain)          \
  X(AttribRO, Flag, false, Plain)         \
  X(Modified, Text, false, Plain)         \
  X(Accessed, Text, false, Plain)         \
  X(Created, Text, false, Plain)          \
  X(TextFontsize, Var, true, Apart)       \
  X(TextColor, Var, true, Apart)          \
  X(TextFont, Var, true, Apart)           \
  X(ZoomLevel, Var, true, Default)        \
  X(DurationTime, Var, false, Plain)      \
  X(DurationFrames, Var, false, Plain)    \
  X(LoopForever, Flag, true, Plain)       \
  X(LoopEnd, Var, true, Plain)            \
  X(LoopStart, Var, true, Plain)          \
  X(Balance, Var, true, Default)          \
  X(Notes, Var, true, Plain)              \
  X(TexttoDisplay, Var, true, Plain)      \
  X(Displaytext, Flag, true, Plain)       \
  X(Orderinplaylist, Int16, false, Plain) \
  X(LoopOnce, Flag, true, Plain)          \
  X(Resolution, Var, false, Plain)        \
  X(volume, Int16, true, Plain)           \
  X(Playsize, Int32, true, Plain)         \
  X(Playspeed, Int32, true, Default)      \
  X(Size, Text, false, Plain)             \
  X(Path, Text, false, Names)             \
  X(MovieName, Text, false, Names)        \
  X(PlayFullScreen, Flag, true, Plain)    \
  X(RemoteRepeat, Flag, false, Plain)     \
  X(IsTrueQT4, Flag, false, Plain)        \
  X(IsTrueRM, Flag, false, Plain)         \
  X(Vsize, Int32, false, Plain)           \
  X(IsHTML, Flag, false, Plain)           \
  X(PanLeft, Int32, false, Plain)         \
  X(PanUp, Int32, false, Plain)           \
  X(MedLeft, Int32, false, Plain)         \
  X(MedUp, Int32, false, Plain)

// One entry of a collection: a media file, an audio-CD track, a web page or a stream, with its
// own playback and display settings and the facts found about its file. A plain value holder:
// every property has a getter `Name()` and a setter `Name(value)`, and is reached by name too
// (Get/Let), which other windows use.
//
// Read defaults: AltName reads " " while empty and keeps it; ZoomLevel reads "100%" while empty
// or "" without keeping it; Balance reads 1000 while empty and keeps it; Playspeed reads 10
// while 0 and keeps it. The writes of the sixteen settings marked `true` above set IsDirty first,
// also when the value does not change.
//
// FType may be left to be read from the entry's file the first time it is asked for (see
// ReadKindLater): the load tests every file, but only the properties window shows the kind, and
// reading each file's first bytes at the load costs three more calls to the file system per
// entry. Until then a write of FType replaces it, and a write of Path or MovieName that changes
// them reads it first, so it is always the kind of the file that the entry named when its file
// was tested. Such a read changes the entry, so an entry is read by one thread at a time (as the
// window's thread does).
class Movie {
 public:
#define VYRO_GETTER_Plain(name, T) \
  const store::T& name() const { return name##_; }
#define VYRO_GETTER_Default(name, T) store::T name() const;
#define VYRO_GETTER_Kind(name, T) store::T name() const;
#define VYRO_GETTER_Names(name, T) VYRO_GETTER_Plain(name, T)
#define VYRO_GETTER_Apart(name, T) \
  const store::T& name() const { return apart_.held() ? apart_.held()->name##_ : Unset<store::T>(); }
#define VYRO_BEFORE_SET_Plain(name)
#define VYRO_BEFORE_SET_Default(name)
#define VYRO_BEFORE_SET_Kind(name) kindFromFile_ = false;
#define VYRO_BEFORE_SET_Names(name) \
  if (kindFromFile_ && v != name##_) ReadKindFromFile();
#define VYRO_BEFORE_SET_Apart(name)
#define VYRO_SET_Plain(name, T) name##_ = v;
#define VYRO_SET_Default(name, T) name##_ = v;
#define VYRO_SET_Kind(name, T) name##_ = v;
#define VYRO_SET_Names(name, T) name##_ = v;
// The unset value needs no room of its own while the entry holds none of these values.
#define VYRO_SET_Apart(name, T) \
  if (apart_.held() || !(v == store::T{})) apart_.Make().name##_ = v;
#define VYRO_DECLARE(name, T, dirty, getter)   \
  VYRO_GETTER_##getter(name, T)                \
  void name(const store::T& v) {               \
    VYRO_BEFORE_SET_##getter(name)             \
    if (dirty) IsDirty_ = true;                \
    VYRO_SET_##getter(name, T)                 \
  }
  VYRO_MOVIE_PROPERTIES(VYRO_DECLARE)
#undef VYRO_DECLARE
#undef VYRO_GETTER_Plain
#undef VYRO_GETTER_Default
#undef VYRO_GETTER_Kind
#undef VYRO_GETTER_Names
#undef VYRO_GETTER_Apart
#undef VYRO_BEFORE_SET_Plain
#undef VYRO_BEFORE_SET_Default
#undef VYRO_BEFORE_SET_Kind
#undef VYRO_BEFORE_SET_Names
#undef VYRO_BEFORE_SET_Apart
#undef VYRO_SET_Plain
#undef VYRO_SET_Default
#undef VYRO_SET_Kind
#undef VYRO_SET_Names
#undef VYRO_SET_Apart

  // FType is to be read from the file Path + MovieName when it is first asked for, as the file
  // analysis reads it (see FileFacts::kindLater).
  void ReadKindLater() { kindFromFile_ = true; }

  // Entries come from a pool of their own (see store/slot_pool.h).
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size) noexcept;
  // Makes room ready for `count` entries made with new (see store::SlotPool::Reserve).
  static void ReserveRoom(size_t count) noexcept;

  // Access by property name (any letter case). An unknown name raises error 438; a value that
  // does not convert to the property's type raises the conversion's error and stores nothing.
  Variant Get(std::string_view name) const;
  void Let(std::string_view name, const Variant& value);
  static const std::vector<std::string>& PropertyNames();

 private:
  void ReadKindFromFile() const;

  // The value an Apart property reads while it is not held.
  template <class T>
  static const T& Unset() {
    static const T value{};
    return value;
  }

#define VYRO_FIELD_Plain(name, T) mutable store::T name##_{};
#define VYRO_FIELD_Default(name, T) VYRO_FIELD_Plain(name, T)
#define VYRO_FIELD_Kind(name, T) VYRO_FIELD_Plain(name, T)
#define VYRO_FIELD_Names(name, T) VYRO_FIELD_Plain(name, T)
#define VYRO_FIELD_Apart(name, T)
#define VYRO_FIELD(name, T, dirty, getter) VYRO_FIELD_##getter(name, T)
  VYRO_MOVIE_PROPERTIES(VYRO_FIELD)
#undef VYRO_FIELD
#undef VYRO_FIELD_Plain
#undef VYRO_FIELD_Default
#undef VYRO_FIELD_Kind
#undef VYRO_FIELD_Names
#undef VYRO_FIELD_Apart

  // The Apart values, made when the first of them is set; an entry's copy has copies of them.
  struct ApartValues {
#define VYRO_APART_Plain(name, T)
#define VYRO_APART_Default(name, T)
#define VYRO_APART_Kind(name, T)
#define VYRO_APART_Names(name, T)
#define VYRO_APART_Apart(name, T) store::T name##_{};
#define VYRO_APART(name, T, dirty, getter) VYRO_APART_##getter(name, T)
    VYRO_MOVIE_PROPERTIES(VYRO_APART)
#undef VYRO_APART
#undef VYRO_APART_Plain
#undef VYRO_APART_Default
#undef VYRO_APART_Kind
#undef VYRO_APART_Names
#undef VYRO_APART_Apart
  };
  class ApartBox {
   public:
    ApartBox() = default;
    ApartBox(const ApartBox& o) : values_(o.values_ ? std::make_unique<ApartValues>(*o.values_) : nullptr) {}
    ApartBox(ApartBox&&) noexcept = default;
    ApartBox& operator=(const ApartBox& o) {
      if (this != &o) values_ = o.values_ ? std::make_unique<ApartValues>(*o.values_) : nullptr;
      return *this;
    }
    ApartBox& operator=(ApartBox&&) noexcept = default;
    const ApartValues* held() const { return values_.get(); }
    ApartValues& Make() {
      if (!values_) values_ = std::make_unique<ApartValues>();
      return *values_;
    }

   private:
    std::unique_ptr<ApartValues> values_;
  };
  ApartBox apart_;
  mutable bool kindFromFile_ = false;  // FType is still to be read from the file
};

// The play count that stands for plays without end.
inline constexpr int32_t kEndlessPlays = 30000;

// The play count the players give an entry: a looping entry repeats without end, any other plays
// once.
inline int32_t PlayCountOf(const Movie& m) { return m.LoopForever() ? kEndlessPlays : 1; }

}  // namespace vyro
