#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "base/variant.h"

// Shared machinery of the model classes: the C++ type of each kind of property, the conversions
// between a property's type and a Variant (for access by name), and the error of a name that is
// not a member.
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

// Case-insensitive look-up of a property in a table of entries that have a `name` member.
template <class Entry, size_t N>
const Entry* FindProperty(const Entry (&table)[N], std::string_view name) {
  for (const Entry& e : table) {
    std::string_view n = e.name;
    if (n.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < n.size() && same; ++i) {
      char a = n[i], b = name[i];
      if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
      if (b >= 'A' && b <= 'Z') b = char(b - 'A' + 'a');
      same = a == b;
    }
    if (same) return &e;
  }
  return nullptr;
}

}  // namespace vyro::store
