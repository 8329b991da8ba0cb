/*
 * Checks the error type, the stored last error and the conversions of a value that carries its own
 * type. Errors are identified by number, so the conversion tables run a call through ErrorNumberOf
 * and compare what it gives, with 0 standing for no error. The conversion and assignment tables
 * depend on the same rules: halves round to the even neighbour, true is -1, and the range is
 * checked after rounding. Equality of two values takes in their type, which lets the assignment
 * table check the type and the content together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/variant.h"
#include "support/error_number.h"

namespace vyro {
namespace {

using test::ErrorNumberOf;

TEST(Error, CarriesNumberDescriptionAndSource) {
  // An empty description asks for the standard text of the number; a text of one's own, as in the
  // Overflow case below, takes its place.
  const Error e(err::TypeMismatch, "", "Vyro2:Volume Property Let");
  EXPECT_EQ(e.number(), 13);
  EXPECT_EQ(e.description(), "Type mismatch");
  EXPECT_STREQ(e.what(), "Type mismatch");
  EXPECT_EQ(e.source(), "Vyro2:Volume Property Let");
  EXPECT_EQ(Error(err::Overflow, "Own words").description(), "Own words");
  struct Case { int32_t number; std::string text; };
  // Numbers without a standard text, 0 among them, give an empty text instead of failing.
  const std::vector<Case> cases = {
      {err::InvalidCall, "Invalid procedure call or argument"}, {err::Overflow, "Overflow"},
      {err::DivisionByZero, "Division by zero"},                {err::FileNotFound, "File not found"},
      {err::PathNotFound, "Path not found"},                    {err::PermissionDenied, "Permission denied"},
      {0, ""},                                                  {12345, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorDescription(c.number), c.text) << c.number;
}

TEST(Error, LastErrorHoldsTheRaisedErrorUntilCleared) {
  // The last error is kept outside this test, so it is cleared first in case something earlier in
  // the process left one behind.
  ClearLastError();
  EXPECT_EQ(LastError().number, 0);
  EXPECT_EQ(LastError().description, "");
  SetLastError(Error(err::FileNotFound, "File not found", "INIModule"));
  EXPECT_EQ(LastError().number, 53);
  EXPECT_EQ(LastError().description, "File not found");
  EXPECT_EQ(LastError().source, "INIModule");
  ClearLastError();
  EXPECT_EQ(LastError().number, 0);
  EXPECT_EQ(LastError().source, "");
}

TEST(Variant, TypesAndTexts) {
  struct Case { Variant v; Variant::Type type; std::string text; bool numeric; };
  // The Single 0.1 has to print its short form; widened to a double first, it would show the
  // digits of 0.10000000149. Booleans count as numeric although their text is a word.
  const std::vector<Case> cases = {
      {Variant(), Variant::Type::Empty, "", false},
      {Variant::Byte(200), Variant::Type::Byte, "200", true},
      {Variant::Integer(-5), Variant::Type::Integer, "-5", true},
      {Variant::Long(30000), Variant::Type::Long, "30000", true},
      {Variant::Single(0.1f), Variant::Type::Single, "0.1", true},
      {Variant::Double(0.5), Variant::Type::Double, "0.5", true},
      {Variant::Bool(true), Variant::Type::Boolean, "True", true},
      {Variant::Bool(false), Variant::Type::Boolean, "False", true},
      {Variant("N/A"), Variant::Type::String, "N/A", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.v.type(), c.type) << c.text;
    EXPECT_EQ(c.v.toString(), c.text);
    EXPECT_EQ(c.v.isNumeric(), c.numeric) << c.text;
  }
  EXPECT_TRUE(Variant().isEmpty());
  EXPECT_EQ(Variant::Integer(1), Variant::Integer(1));
  // The same 1 held as Integer and as Long is not equal, so a comparison also catches a value of
  // the wrong type.
  EXPECT_FALSE(Variant::Integer(1) == Variant::Long(1));
  EXPECT_EQ(Variant("a"), Variant(std::string("a")));
}

TEST(Variant, NumberConversions) {
  EXPECT_EQ(Variant().toDouble(), 0);
  EXPECT_EQ(Variant::Bool(true).toInteger(), -1);
  EXPECT_EQ(Variant::Bool(false).toLong(), 0);
  EXPECT_EQ(Variant(" 12.5 ").toDouble(), 12.5);
  // The &H prefix marks hexadecimal, so FF is read as 255.
  EXPECT_EQ(Variant("&HFF").toLong(), 255);
  // A half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, and text follows the same
  // rule, with "712.5" giving 712.
  EXPECT_EQ(Variant::Double(2.5).toInteger(), 2);
  EXPECT_EQ(Variant::Double(3.5).toByte(), 4);
  EXPECT_EQ(Variant("712.5").toLong(), 712);
  EXPECT_FLOAT_EQ(Variant::Double(0.1).toSingle(), 0.1f);
  struct Case { Variant v; std::function<void(const Variant&)> convert; int error; };
  // 32767.5 rounds to 32768, one more than an Integer holds, hence Overflow. True fails as a Byte
  // because it is -1. Empty text is a type mismatch, unlike an Empty value, which converts to 0.
  const std::vector<Case> cases = {
      {Variant("N/A"), [](const Variant& v) { v.toDouble(); }, err::TypeMismatch},
      {Variant(""), [](const Variant& v) { v.toLong(); }, err::TypeMismatch},
      {Variant("12 s"), [](const Variant& v) { v.toInteger(); }, err::TypeMismatch},
      {Variant::Double(32767.5), [](const Variant& v) { v.toInteger(); }, err::Overflow},
      {Variant::Integer(-1), [](const Variant& v) { v.toByte(); }, err::Overflow},
      {Variant::Bool(true), [](const Variant& v) { v.toByte(); }, err::Overflow},
      {Variant::Double(1e300), [](const Variant& v) { v.toSingle(); }, err::Overflow},
      {Variant("maybe"), [](const Variant& v) { v.toBool(); }, err::TypeMismatch},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorNumberOf([&] { c.convert(c.v); }), c.error) << c.v.toString();
}

TEST(Variant, TruthConversions) {
  struct Case { Variant v; bool truth; };
  // Text may hold a truth word in either case or a number; a number is true unless it is zero, so
  // Integer 2 is true.
  const std::vector<Case> cases = {
      {Variant("True"), true}, {Variant("false"), false}, {Variant("TRUE"), true}, {Variant("-1"), true},
      {Variant("0"), false},   {Variant::Integer(2), true}, {Variant::Double(0), false}, {Variant(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.toBool(), c.truth) << c.v.toString();
}

TEST(Variant, AssignmentConvertsToTheTargetTypeOrLeavesItUnchanged) {
  struct Case { Variant target; Variant value; Variant result; int error; };
  // The target keeps its type and the value is converted to fit: 255.5 rounds to 256 and overflows
  // a Byte, and 40000 is too large for an Integer. An Empty target has no type to keep, so it
  // takes the value as it is.
  const std::vector<Case> cases = {
      {Variant::Integer(7), Variant("12"), Variant::Integer(12), 0},
      {Variant::Integer(7), Variant::Double(2.5), Variant::Integer(2), 0},
      {Variant::Integer(7), Variant("N/A"), Variant::Integer(7), err::TypeMismatch},
      {Variant::Integer(7), Variant::Long(40000), Variant::Integer(7), err::Overflow},
      {Variant::Byte(1), Variant::Double(255.5), Variant::Byte(1), err::Overflow},
      {Variant::Long(1), Variant::Bool(true), Variant::Long(-1), 0},
      {Variant::Single(1), Variant("0.25"), Variant::Single(0.25f), 0},
      {Variant::Double(1), Variant(), Variant::Double(0), 0},
      {Variant("x"), Variant::Double(0.5), Variant("0.5"), 0},
      {Variant("x"), Variant::Bool(false), Variant("False"), 0},
      {Variant::Bool(false), Variant("True"), Variant::Bool(true), 0},
      {Variant::Bool(false), Variant("yes"), Variant::Bool(false), err::TypeMismatch},
      {Variant(), Variant("any"), Variant("any"), 0},
  };
  // Each case is copied because the assignment changes its target, which the const table does not
  // allow.
  for (auto c : cases) {
    EXPECT_EQ(ErrorNumberOf([&] { Variant::AssignConverted(c.target, c.value); }), c.error) << c.value.toString();
    // This is compared after a failure too: the target must then still hold its old value and
    // type.
    EXPECT_EQ(c.target, c.result) << c.value.toString() << " gave " << c.target.toString();
  }
}

}  // namespace
}  // namespace vyro
