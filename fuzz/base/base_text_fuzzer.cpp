// Texts read back from files and players: numbers, colours, truth values, encodings, and number
// patterns applied to whatever those numbers are. Checks the round trips the program relies on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/colour.h"
#include "base/error.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "base/text_encoding.h"
#include "base/variant.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vyro;
  const std::string text(reinterpret_cast<const char*>(data), size);

  double v = 0;
  bool read = true;
  try {
    v = Val(text);
  } catch (const Error& e) {
    Check(e.number() == err::Overflow);
    read = false;
  }
  if (IsNumeric(text)) Check(read);

  if (read && std::isfinite(v)) {
    // Fixed patterns write a text that reads back as the number, rounded to the shown decimals.
    if (std::fabs(v) < 1e12) {
      const double back = Val(Format(v, "0.00"));
      Check(std::fabs(back - v) <= 0.005 + std::fabs(v) * 1e-12);
      Check(Val(NumberText(v)) == Val(NumberText(Val(NumberText(v)))));
    }
    const std::string_view pattern(text.data(), std::min<size_t>(text.size(), 40));
    (void)Format(v, pattern);
    (void)FormatSingle(static_cast<float>(v), pattern);
    (void)RoundHalfAwayDecimals(v, static_cast<int>(size % 40) - 20);
    try {
      (void)ToLong(v);
      (void)IntDiv(v, static_cast<double>(size) - 8);
    } catch (const Error&) {
    }
  }

  int32_t colour = 0;
  if (ColourFromText(text, colour)) {
    int32_t back = ~colour;
    Check(ColourFromText(ColourHexText(colour), back) && back == colour);
    Check(ColourFromText(ColourDecimalText(colour), back) && back == colour);
  }

  bool truth = false;
  (void)ParseTruth(text, truth);
  Variant target = Variant::Integer(7);
  try {
    Variant::AssignConverted(target, Variant(text));
  } catch (const Error&) {
    Check(target == Variant::Integer(7));
  }

  const std::string decoded = DecodeFileText(text);
  Check(IsValidUtf8(decoded));
  Check(IsValidUtf8(CutUtf8(decoded, size / 2)));
  Check(IsValidUtf8(Latin1ToUtf8(Utf8ToLatin1(decoded))));
  return 0;
}
