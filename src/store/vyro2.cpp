#include "store/vyro2.h"

#include <QFont>
#include <cstring>

#include "store/error_log.h"

namespace vyro {

std::string Vyro2::ProgramVersion() const {
  if (!ProgramVersion_.empty() && ProgramVersion_.back() == '0') return ProgramVersion_ + " - beta";
  return ProgramVersion_;
}

Variant Vyro2::TextFont() const {
  if (textFontLink_) return Variant(textFontLink_->family().toStdString());
  return TextFont_;
}

void Vyro2::AfterSet_Custom(const char* name) {
  if (std::strcmp(name, "TextFont") == 0) textFontLink_.reset();
}

void Vyro2::LinkTextFont(std::shared_ptr<const QFont> font) { textFontLink_ = std::move(font); }

namespace {

enum class Trap { None, Both, Get };

struct SettingsProperty {
  const char* name;
  Trap trap;
  const char* setterSource;
  Variant (*get)(const Vyro2&);
  void (*let)(Vyro2&, const Variant&);
};

const SettingsProperty kSettingsProperties[] = {
#define VYRO_ENTRY(name, T, dirty, trap, source, getter)                            \
  {#name, Trap::trap, "Vyro2:" #source " Property Let",                            \
   [](const Vyro2& s) { return store::ToVariant(s.name()); },                      \
   [](Vyro2& s, const Variant& v) { s.name(store::FromVariant<store::T>(v)); }},
    VYRO_VYRO2_PROPERTIES(VYRO_ENTRY)
#undef VYRO_ENTRY
};

const SettingsProperty& Find(std::string_view name) {
  const SettingsProperty* p = store::FindProperty(kSettingsProperties, name);
  if (!p) store::RaiseNoSuchMember("Vyro2", name);
  return *p;
}

}  // namespace

Variant Vyro2::Get(std::string_view name) const {
  const SettingsProperty& p = Find(name);
  if (p.trap == Trap::None) return p.get(*this);
  try {
    return p.get(*this);
  } catch (const Error&) {
    modErrorHandling::RaiseError(9999, std::string("Vyro2:") + p.name + " Property Get");
  }
}

void Vyro2::Let(std::string_view name, const Variant& value) {
  const SettingsProperty& p = Find(name);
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
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const SettingsProperty& p : kSettingsProperties) n.emplace_back(p.name);
    return n;
  }();
  return names;
}

namespace modErrorHandling {

std::string ErrText(int32_t number) {
  return FindResString(number).value_or("An unknown error has occurred!");
}

void RaiseError(int32_t number, const std::string& source) {
  const int32_t full = int32_t(uint32_t(0x80040000u) + uint32_t(number));
  Error e(full, ErrText(number), source);
  SetLastError(e);
  throw e;
}

}  // namespace modErrorHandling

}  // namespace vyro
