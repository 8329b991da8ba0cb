#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/property.h"

class QFont;

namespace vyro {

// The properties of the settings object, in the order of its interface: name, type, whether the
// setter marks the object changed, the error trap (None, Both: getter and setter, Get: getter
// only), the name the setter's error source gives, and whether the getter is written out in
// vyro2.cpp (Custom) or plain.
#define VYRO_VYRO2_PROPERTIES(X)                                                   \
  X(CDDBMode, Flag, false, None, CDDBMode, Plain)                                  \
  X(HideVyroOnWebshow, Flag, false, None, HideVyroOnWebshow, Plain)                \
  X(SkinLoadfrom, Text, false, None, SkinLoadfrom, Plain)                          \
  X(LoopPreviews, Flag, false, None, LoopPreviews, Plain)                          \
  X(TitleDispClr, Text, false, None, TitleDispClr, Plain)                          \
  X(UseWMPfirst, Flag, false, None, UseWMPfirst, Plain)                            \
  X(ShowPlayList, Flag, false, None, ShowPlayList, Plain)                          \
  X(TextSize, Var, false, None, TextSize, Plain)                                   \
  X(TextColor, Text, false, None, TextColor, Plain)                                \
  X(TextStyle, Var, false, None, TextStyle, Plain)                                 \
  X(TextFont, Var, false, None, TextFont, Custom)                                  \
  X(IsDirty, Flag, false, None, IsDirty, Plain)                                    \
  X(NoofUses, Int32, false, None, NoofUses, Plain)                                 \
  X(LoadFrom, Text, true, Both, LoadFrom, Plain)                                   \
  X(JoinSaveAs, Text, true, Both, JoinSaveAs, Plain)                               \
  X(AcceptedAgreement, Flag, false, Both, AcceptedAgreement, Plain)                \
  X(DisplayColor, Text, true, Both, DisplayColor, Plain)                           \
  X(MuteAtStart, Flag, true, Both, MuteAtStart, Plain)                             \
  X(ToolTipsOn, Flag, false, Both, ToolTips, Plain)                                \
  X(ShowSplash, Flag, false, Both, ShowSplash, Plain)                              \
  X(EMail, Text, false, Both, EMail, Plain)                                        \
  X(ReplyTo, Text, false, Both, ReplyTo, Plain)                                    \
  X(Organisation, Text, false, Both, Organisation, Plain)                          \
  X(UserName, Text, false, Both, UserName, Plain)                                  \
  X(Support, Text, false, Both, Support, Plain)                                    \
  X(MoviesInGroup, Int32, true, Both, MoviesInGroup, Plain)                        \
  X(DefaultStartupVid, Text, false, Both, DefaultStartupVid, Plain)                \
  X(SoundCard, Var, false, Both, SoundCard, Plain)                                 \
  X(ErrorLog, Text, false, Both, ErrorLog, Plain)                                  \
  X(RunMode, Text, false, Both, RunMode, Plain)                                    \
  X(ProgramVersion, Text, false, Both, ProgramVersion, Custom)                     \
  X(DelayTimer, Int16, false, Both, Delaytimer, Plain)                             \
  X(CDAutoAnim, Flag, false, Both, CDAutoAnim, Plain)                              \
  X(AnimFS, Flag, false, Both, AnimFS, Plain)                                      \
  X(ShowAnimtext, Flag, false, Get, ShowAnimtext, Plain)                           \
  X(AnimMovRand, Flag, false, Both, AnimMovRand, Plain)                            \
  X(ShowVids, Flag, false, Both, ShowVids, Plain)                                  \
  X(SkinPath, Text, false, Both, SkinPath, Plain)                                  \
  X(DefZoom, Text, false, Both, DefZoom, Plain)                                    \
  X(LoopCol, Flag, false, Both, LoopCol, Plain)

// The program's settings and the collection-wide values (class of the one object gSettings).
// Every property has a getter `Name()` and a setter `Name(value)` and is reached by name
// (Get/Let). The setters of LoadFrom, JoinSaveAs, DisplayColor, MuteAtStart and MoviesInGroup set
// IsDirty first, also when the value does not change; no getter changes anything. The getter of
// ProgramVersion adds " - beta" to a stored text that ends in "0".
//
// Access by name to a trapped property that fails (a value that does not convert) raises the
// property error: number PropertyErrorNumber, source "Vyro2:" + name + " Property Let" (or
// " Property Get"), description "An unknown error has occurred!"; the old value stays.
class Vyro2 {
 public:
#define VYRO_GETTER_Plain(name, T) \
  const store::T& name() const { return name##_; }
#define VYRO_GETTER_Custom(name, T) store::T name() const;
#define VYRO_DECLARE(name, T, dirty, trap, source, getter) \
  VYRO_GETTER_##getter(name, T)                            \
  void name(const store::T& v) {                           \
    if (dirty) IsDirty_ = true;                            \
    name##_ = v;                                           \
    AfterSet_##getter(#name);                              \
  }
  VYRO_VYRO2_PROPERTIES(VYRO_DECLARE)
#undef VYRO_DECLARE
#undef VYRO_GETTER_Plain
#undef VYRO_GETTER_Custom

  // TextFont may follow a font object of the information window: while linked, TextFont reads
  // the font's family name, so a later change of that font shows at once. Setting TextFont
  // through its setter ends the link. (Defined with the store's windows, in `store`: reading a
  // font needs QtGui.)
  void LinkTextFont(std::shared_ptr<const QFont> font);
  const std::shared_ptr<const QFont>& TextFontLink() const { return textFontLink_; }

  Variant Get(std::string_view name) const;
  void Let(std::string_view name, const Variant& value);
  static const std::vector<std::string>& PropertyNames();

  // Not a property: the use count that the last load stored in its file ([User] TimesUsed),
  // 0 when nothing has been loaded. The writer stores this count, so a save never takes the
  // file's counter back.
  int32_t TimesUsedInFile = 0;

 private:
  void AfterSet_Plain(const char*) {}
  void AfterSet_Custom(const char* name);

#define VYRO_FIELD(name, T, dirty, trap, source, getter) store::T name##_{};
  VYRO_VYRO2_PROPERTIES(VYRO_FIELD)
#undef VYRO_FIELD
  std::shared_ptr<const QFont> textFontLink_;
  std::function<std::string()> textFontFamily_;  // the linked font's family name
};

// The settings object's error module.
namespace modErrorHandling {
// 0x80040000 + 9999: the error every trapped property of Vyro2 raises on failure.
inline constexpr int32_t PropertyErrorNumber = int32_t(0x8004270F);
// The text of a numbered string, or "An unknown error has occurred!" when there is none.
std::string ErrText(int32_t number);
// Raises the error 0x80040000 + number with the given source and ErrText(number).
[[noreturn]] void RaiseError(int32_t number, const std::string& source);
}  // namespace modErrorHandling

}  // namespace vyro
