#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace vyro {

// A value of the program's dynamic kind: empty, a number of one of the sizes the program uses,
// a text or a truth value. Used where properties are read and written by name.
class Variant {
 public:
  enum class Type { Empty, Byte, Integer, Long, Single, Double, String, Boolean };

  Variant() = default;
  static Variant Byte(uint8_t v);
  static Variant Integer(int16_t v);
  static Variant Long(int32_t v);
  static Variant Single(float v);
  static Variant Double(double v);
  static Variant Bool(bool v);
  Variant(std::string v);
  Variant(const char* v);

  Type type() const;
  bool isEmpty() const { return type() == Type::Empty; }
  bool isNumeric() const;  // a number type or a truth value

  // Conversions, as the program's assignments do them. A text converts to a number only when it
  // is numeric (else Error(err::TypeMismatch)); whole types round halves to even and raise
  // Error(err::Overflow) out of range; Empty is 0 or ""; a truth value is -1 or 0 as a number and
  // "True"/"False" as text; a text converts to a truth value when it is "True"/"False" (any case)
  // or numeric.
  uint8_t toByte() const;
  int16_t toInteger() const;
  int32_t toLong() const;
  float toSingle() const;
  double toDouble() const;
  bool toBool() const;
  std::string toString() const;  // numbers as NumberText
  // The text held, without a copy: nullptr unless the type is String.
  const std::string* heldText() const { return std::get_if<std::string>(&v_); }

  // Assigns `v` converted to `target`'s current type; on a failing conversion the error is raised
  // and `target` keeps its value.
  static void AssignConverted(Variant& target, const Variant& v);

  // Same type and same value (Integer 1 and Long 1 differ).
  bool operator==(const Variant& o) const;

 private:
  using Store = std::variant<std::monostate, uint8_t, int16_t, int32_t, float, double, std::string, bool>;
  explicit Variant(Store s) : v_(std::move(s)) {}
  Store v_;
};

}  // namespace vyro
