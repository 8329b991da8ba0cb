/*
 * Reaches the settings' properties by name and holds the getters that do more than return a field.
 * Get and Let look the name up in a constant table, built from the same list that declares the
 * members, and call the entry's accessor; where its trap applies, an Error is replaced by the
 * property error, which is recorded as the last error before it is thrown.
 */
#include "store/vyro2.h"

#include <cstring>

#include "store/error_log.h"

namespace vyro {

std::string Vyro2::ProgramVersion() const {
  if (!ProgramVersion_.empty() && ProgramVersion_.back() == '0') return ProgramVersion_ + " - beta";
  return ProgramVersion_;
}

Variant Vyro2::TextFont() const {
  if (textFontLink_ && textFontFamily_) return Variant(textFontFamily_());
  return TextFont_;
}

void Vyro2::AfterSet_Custom(const char* name) {
  // ProgramVersion's setter also arrives here and must leave the font link alone.
  if (std::strcmp(name, "TextFont") == 0) {
    textFontLink_.reset();
    textFontFamily_ = nullptr;
  }
}

namespace {

enum class Trap { None, Both, Get };

// A property with its error trap and the source its setter's error gives.
struct SettingsProperty : store::Property<Vyro2> {
  Trap trap;
  const char* setterSource;
};

constexpr SettingsProperty kSettingsEntries[] = {
#define VYRO_ENTRY(name, T, dirty, trap, source, getter) \
  {{VYRO_PROPERTY_ENTRY(Vyro2, name, T)}, Trap::trap, "Vyro2:" #source " Property Let"},
    VYRO_VYRO2_PROPERTIES(VYRO_ENTRY)
#undef VYRO_ENTRY
};
constexpr store::PropertyTable kSettingsProperties("Vyro2", kSettingsEntries);

}  // namespace

Variant Vyro2::Get(std::string_view name) const {
  // The lookup stays outside the try, so an error it raises is not replaced.
  const SettingsProperty& p = kSettingsProperties.Find(name);
  if (p.trap == Trap::None) return p.get(*this);
  try {
    return p.get(*this);
  } catch (const Error&) {
    modErrorHandling::RaiseError(9999, std::string("Vyro2:") + p.name + " Property Get");
  }
}

void Vyro2::Let(std::string_view name, const Variant& value) {
  const SettingsProperty& p = kSettingsProperties.Find(name);
  // An entry trapped as Get counts as untrapped here, so its conversion error reaches the caller
  // unchanged.
  if (p.trap != Trap::Both) {
    p.let(*this, value);
    return;
  }
  try {
    p.let(*this, value);
  } catch (const Error&) {
    modErrorHandling::RaiseError(9999, p.setterSource);
  }
}

const std::vector<std::string>& Vyro2::PropertyNames() {
  static const std::vector<std::string> names = kSettingsProperties.Names();
  return names;
}

namespace modErrorHandling {

std::string ErrText(int32_t number) {
  return FindResString(number).value_or("An unknown error has occurred!");
}

void RaiseError(int32_t number, const std::string& source) {
  // Added as unsigned to avoid signed overflow: 9999 is 0x270F, giving 0x8004270F, a negative
  // int32_t.
  const int32_t full = int32_t(uint32_t(0x80040000u) + uint32_t(number));
  Error e(full, ErrText(number), source);
  SetLastError(e);
  throw e;
}

}  // namespace modErrorHandling

}  // namespace vyro
