#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "base/variant.h"

// Shared machinery of the model classes: the C++ type of each kind of property, the conversions
// between a property's type and a Variant, the table that reaches a class's properties by name,
// and the error of a name that is not a member.
namespace vyro::store {

using Flag = bool;            // a truth value: -1 and 0 when seen as a number
using Int16 = int16_t;
using Int32 = int32_t;
using Text = std::string;
using Var = Variant;

inline Variant ToVariant(bool v) { return Variant::Bool(v); }
inline Variant ToVariant(int16_t v) { return Variant::Integer(v); }
inline Variant ToVariant(int32_t v) { return Variant::Long(v); }
inline Variant ToVariant(const std::string& v) { return Variant(v); }
inline Variant ToVariant(const Variant& v) { return v; }

// Conversions of an assignment; a value that does not convert raises err::TypeMismatch (or
// err::Overflow) before anything is stored.
template <class T> T FromVariant(const Variant& v);
template <> inline bool FromVariant<bool>(const Variant& v) { return v.toBool(); }
template <> inline int16_t FromVariant<int16_t>(const Variant& v) { return v.toInteger(); }
template <> inline int32_t FromVariant<int32_t>(const Variant& v) { return v.toLong(); }
template <> inline std::string FromVariant<std::string>(const Variant& v) { return v.toString(); }
template <> inline Variant FromVariant<Variant>(const Variant& v) { return v; }

// The run-time error of a property name that the object does not have.
inline constexpr int32_t NoSuchMember = 438;
[[noreturn]] void RaiseNoSuchMember(std::string_view className, std::string_view name);

// Whether two property names are the same in any letter case (ASCII letters only).
bool SamePropertyName(std::string_view a, std::string_view b);

// A property of class Owner reached by name: its name, and its value as a Variant each way.
template <class Owner>
struct Property {
  const char* name;
  Variant (*get)(const Owner&);
  void (*let)(Owner&, const Variant&);
};

// The name and the two functions of a Property<Owner> entry for a property with a getter
// `name()` and a setter `name(value)` of type store::T.
#define VYRO_PROPERTY_ENTRY(Owner, name, T)                              \
  #name, [](const Owner& o) { return ::vyro::store::ToVariant(o.name()); }, \
      [](Owner& o, const ::vyro::Variant& v) { o.name(::vyro::store::FromVariant<::vyro::store::T>(v)); }

// A class's properties by name, in the order of its interface. Entry is Property<Owner>, or a
// struct derived from it that carries what the class needs besides (Vyro2's error traps).
template <class Entry>
class PropertyTable {
 public:
  template <size_t N>
  constexpr PropertyTable(const char* className, const Entry (&entries)[N])
      : className_(className), entries_(entries) {}

  // The entry of `name` in any letter case; an unknown name raises NoSuchMember.
  const Entry& Find(std::string_view name) const {
    for (const Entry& e : entries_)
      if (SamePropertyName(e.name, name)) return e;
    RaiseNoSuchMember(className_, name);
  }
  // A value that does not convert to the property's type raises the conversion's error and
  // stores nothing.
  template <class Owner>
  Variant Get(const Owner& object, std::string_view name) const { return Find(name).get(object); }
  template <class Owner>
  void Let(Owner& object, std::string_view name, const Variant& value) const {
    Find(name).let(object, value);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const Entry& e : entries_) names.emplace_back(e.name);
    return names;
  }

 private:
  const char* className_;
  std::span<const Entry> entries_;
};

}  // namespace vyro::store
