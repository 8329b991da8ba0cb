#include "base/variant.h"

#include <cfloat>
#include <cmath>

#include "base/error.h"
#include "base/numeric.h"
#include "base/strings.h"

namespace vyro {

namespace {

[[noreturn]] void Mismatch() { throw Error(err::TypeMismatch, "Type mismatch"); }

// The test comes first, so a text that is not numeric raises the mismatch and never reaches Val.
double TextToNumber(const std::string& s) {
  if (!IsNumeric(s)) Mismatch();
  return Val(s);
}

}  // namespace

Variant Variant::Byte(uint8_t v) { return Variant(Store(std::in_place_type<uint8_t>, v)); }
Variant Variant::Integer(int16_t v) { return Variant(Store(std::in_place_type<int16_t>, v)); }
Variant Variant::Long(int32_t v) { return Variant(Store(std::in_place_type<int32_t>, v)); }
Variant Variant::Single(float v) { return Variant(Store(std::in_place_type<float>, v)); }
Variant Variant::Double(double v) { return Variant(Store(std::in_place_type<double>, v)); }
Variant Variant::Bool(bool v) { return Variant(Store(std::in_place_type<bool>, v)); }
Variant::Variant(std::string v) : v_(std::in_place_type<std::string>, std::move(v)) {}
// A null pointer becomes an empty text, which is of type String and not Empty.
Variant::Variant(const char* v) : v_(std::in_place_type<std::string>, v ? v : "") {}

// The numbers are the positions in Store, so a change to the order there must be made here too;
// position 0 is the monostate, Empty.
Variant::Type Variant::type() const {
  switch (v_.index()) {
    case 1: return Type::Byte;
    case 2: return Type::Integer;
    case 3: return Type::Long;
    case 4: return Type::Single;
    case 5: return Type::Double;
    case 6: return Type::String;
    case 7: return Type::Boolean;
    default: return Type::Empty;
  }
}

bool Variant::isNumeric() const {
  const Type t = type();
  return t != Type::Empty && t != Type::String;
}

double Variant::toDouble() const {
  switch (type()) {
    case Type::Empty: return 0;
    case Type::Byte: return std::get<uint8_t>(v_);
    case Type::Integer: return std::get<int16_t>(v_);
    case Type::Long: return std::get<int32_t>(v_);
    case Type::Single: return static_cast<double>(std::get<float>(v_));
    case Type::Double: return std::get<double>(v_);
    case Type::Boolean: return std::get<bool>(v_) ? -1 : 0;
    case Type::String: return TextToNumber(std::get<std::string>(v_));
  }
  return 0;
}

uint8_t Variant::toByte() const { return ToByte(toDouble()); }
int16_t Variant::toInteger() const { return ToInteger(toDouble()); }
int32_t Variant::toLong() const { return ToLong(toDouble()); }

// A held Single is returned as it is, without the range check; any other kind must be finite and
// within the range of a float.
float Variant::toSingle() const {
  if (type() == Type::Single) return std::get<float>(v_);
  const double d = toDouble();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) throw Error(err::Overflow, "Overflow");
  return static_cast<float>(d);
}

bool Variant::toBool() const {
  if (type() == Type::Boolean) return std::get<bool>(v_);
  if (type() == Type::String) {
    bool b = false;
    if (!ParseTruth(std::get<std::string>(v_), b)) Mismatch();
    return b;
  }
  return toDouble() != 0;
}

// Single has a formatter of its own: widened to double, 0.1f is about 0.10000000149.
std::string Variant::toString() const {
  switch (type()) {
    case Type::Empty: return {};
    case Type::Single: return SingleText(std::get<float>(v_));
    case Type::Boolean: return TruthText(std::get<bool>(v_));
    case Type::String: return std::get<std::string>(v_);
    default: return NumberText(toDouble());
  }
}

// The conversion is finished before the target is assigned, so an error leaves it untouched.
void Variant::AssignConverted(Variant& target, const Variant& v) {
  switch (target.type()) {
    case Type::Empty: target = v; return;
    case Type::Byte: target = Byte(v.toByte()); return;
    case Type::Integer: target = Integer(v.toInteger()); return;
    case Type::Long: target = Long(v.toLong()); return;
    case Type::Single: target = Single(v.toSingle()); return;
    case Type::Double: target = Double(v.toDouble()); return;
    case Type::String: target = Variant(v.toString()); return;
    case Type::Boolean: target = Bool(v.toBool()); return;
  }
}

bool Variant::operator==(const Variant& o) const { return v_ == o.v_; }

}  // namespace vyro
