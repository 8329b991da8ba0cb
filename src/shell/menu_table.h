/*
 * Describes the whole menu tree as constant data, which buildMenus walks once from top to bottom.
 * Each row's parent is looked up among the menus already built, so a row must stand after its
 * parent, and rows of one parent appear in table order. Names are the keys for everything later:
 * handlers, check marks and lookups all go through them, so two rows must not share one. Find
 * scans the same table, and a failed lookup ends in ReportUnknownName, whose handler is the only
 * state here that changes.
 */
#pragma once
#include <functional>
#include <string_view>

// The main window's menu tree: six hidden menus that appear only as pop-ups, their submenus and
// their entries, in one table. The shell builds the menus from it; each part of the window attaches
// the handlers of its own entries by name. The names below are the only names: code writes them as
// these constants, so a misspelt name does not compile, and a name given as text that is not in
// the table is an error at once (see ReportUnknownName).
namespace vyro::menus {

// ---- Names -----------------------------------------------------------------------------------
inline constexpr std::string_view mnu_Dummy = "mnu_Dummy";
// Names mix the prefixes Mnu_ and mnu_, and lookups compare exact characters, so "mnu_AddMovie"
// would be reported as unknown.
inline constexpr std::string_view Mnu_AddMovie = "Mnu_AddMovie";
// The doubled backslashes in this caption are C++ escapes; the menu shows single ones.
inline constexpr std::string_view mnu_Stream = "mnu_Stream";
inline constexpr std::string_view mnu_AddWeb = "mnu_AddWeb";
// The shortcut text is joined to the caption after a tab. buildMenus sets no QAction shortcut, so
// the table alone does not make Ctrl+N work.
inline constexpr std::string_view mnu_New = "mnu_New";
inline constexpr std::string_view mnu_SaveShow = "mnu_SaveShow";
inline constexpr std::string_view mnu_LoadShow = "mnu_LoadShow";
inline constexpr std::string_view mnu_Remove = "mnu_Remove";
// Alt+P is written into the caption itself and the key is left empty, so it shows as part of the
// text and not in the shortcut column.
inline constexpr std::string_view Mnu_PlayshwithMouse = "Mnu_PlayshwithMouse";
inline constexpr std::string_view mnu_MediaFind = "mnu_MediaFind";
inline constexpr std::string_view mnu_DownNewstream = "mnu_DownNewstream";
inline constexpr std::string_view Mnu_Exit = "Mnu_Exit";
// FrmFileOpen has a QMenu pointer of the same name, so its code must write menus::mnu_Media to
// mean this constant.
inline constexpr std::string_view mnu_Media = "mnu_Media";
// Shows Alt+M, as mnu_Audio does. The two do not clash in the table because the key is display
// text only.
inline constexpr std::string_view mnu_Settings = "mnu_Settings";
inline constexpr std::string_view Mnu_Properties = "Mnu_Properties";
inline constexpr std::string_view mnu_SectionName = "mnu_SectionName";
// A submenu's entry is its menuAction, so asking Action() for this name first puts all waiting
// entries into their menus.
inline constexpr std::string_view mnu_Dummorder = "mnu_Dummorder";
inline constexpr std::string_view mnu_Advmovie = "mnu_Advmovie";
inline constexpr std::string_view mnu_RetMovie = "mnu_RetMovie";
// Has the same caption as mnu_CDDBIDNow, so the two can be told apart only by name.
inline constexpr std::string_view mnu_IDCDT = "mnu_IDCDT";
// Starts hidden, which leaves mnu_IDCDT as the one visible entry with this caption. Showing both
// would put two identical lines in the menu.
inline constexpr std::string_view mnu_CDDBIDNow = "mnu_CDDBIDNow";
// All three entries of this menu start disabled, so it opens with nothing to choose until code
// enables them.
inline constexpr std::string_view Mnu_Dummy46 = "Mnu_Dummy46";
inline constexpr std::string_view Mnu_BackdropHi = "Mnu_BackdropHi";
inline constexpr std::string_view Mnu_Createscr = "Mnu_Createscr";
inline constexpr std::string_view mnu_HTMLGen = "mnu_HTMLGen";
// The entries up to mnu_AVIEdit start disabled and those from mnu_AVIConvert on start enabled.
inline constexpr std::string_view mnu_Extractor = "mnu_Extractor";
inline constexpr std::string_view Mnu_Capture = "Mnu_Capture";
// The one submenu that starts disabled. Its three entries are disabled in their own right too, so
// enabling the submenu alone leaves them grey.
inline constexpr std::string_view mnu_Extract = "mnu_Extract";
inline constexpr std::string_view Mnu_Highextract = "Mnu_Highextract";
inline constexpr std::string_view mnu_Medextract = "mnu_Medextract";
inline constexpr std::string_view mnu_Lowextract = "mnu_Lowextract";
// The row follows the entries of mnu_Extract but names mnu_Extractor as its parent, which puts it
// back one level up, beside that submenu.
inline constexpr std::string_view mnu_QTExtract = "mnu_QTExtract";
inline constexpr std::string_view mnu_Creator = "mnu_Creator";
inline constexpr std::string_view mnu_BMPtoAVI = "mnu_BMPtoAVI";
inline constexpr std::string_view mnu_AVIEdit = "mnu_AVIEdit";
inline constexpr std::string_view mnu_AVIConvert = "mnu_AVIConvert";
inline constexpr std::string_view mnu_CDTOWAV = "mnu_CDTOWAV";
inline constexpr std::string_view mnu_ID3 = "mnu_ID3";
inline constexpr std::string_view mnu_WAVEdit = "mnu_WAVEdit";
inline constexpr std::string_view mnu_MpegJoin = "mnu_MpegJoin";
// Every checkable entry of the table lies somewhere under this menu.
inline constexpr std::string_view mnu_Dummy353 = "mnu_Dummy353";
inline constexpr std::string_view mnu_GenPref = "mnu_GenPref";
// Mini mode sets this mark and then calls mnu_AllDetOff_Click itself, because setting a mark from
// code does not emit the triggered signal that runs a menu handler.
inline constexpr std::string_view mnu_AllDetOff = "mnu_AllDetOff";
inline constexpr std::string_view mnu_Showfillist = "mnu_Showfillist";
inline constexpr std::string_view mnu_Easy = "mnu_Easy";
// Separate from mnu_Looping, which mini mode reads for the play count. This one starts unchecked,
// that one checked.
inline constexpr std::string_view mnu_LoopCollectionsOnPlayback = "mnu_LoopCollectionsOnPlayback";
// Holds an entry and a further submenu, so this branch goes three menus deep: Preferences, Slider,
// Slider Display.
inline constexpr std::string_view mnu_Dumslid = "mnu_Dumslid";
inline constexpr std::string_view mnu_ShowSlider = "mnu_ShowSlider";
// Its parent is itself a submenu; buildMenus treats both kinds alike as parents, so nesting needs
// no extra code, only the right row order.
inline constexpr std::string_view mnu_Sliddumdisp = "mnu_Sliddumdisp";
inline constexpr std::string_view mnu_SlidNotext = "mnu_SlidNotext";
// While this is checked, miniEnter calls OnTop(0) before its message box and OnTop(-1) after it.
inline constexpr std::string_view mnu_StayOnTop = "mnu_StayOnTop";
inline constexpr std::string_view mnu_AniRC = "mnu_AniRC";
inline constexpr std::string_view mnu_AudConfigure = "mnu_AudConfigure";
inline constexpr std::string_view mnu_Position = "mnu_Position";
inline constexpr std::string_view mnu_DummyMovs = "mnu_DummyMovs";
// When checked, miniEnter leaves the player's play count alone; otherwise it sets the count from
// the current entry, or to 1 when there is none.
inline constexpr std::string_view mnu_Looping = "mnu_Looping";
inline constexpr std::string_view mnu_Movpref = "mnu_Movpref";
// buildMenus puts the three zoom entries in no action group, so Qt will not clear one mark when
// another is set. Whatever handles them has to keep a single mark.
inline constexpr std::string_view mnu_dummDefZoomlevel = "mnu_dummDefZoomlevel";
// The only one of the three zoom levels that starts checked; a new default means changing the
// flags of two rows.
inline constexpr std::string_view mnu_DefZoom100 = "mnu_DefZoom100";
inline constexpr std::string_view mnu_DefZoom200 = "mnu_DefZoom200";
inline constexpr std::string_view mnu_DefZoom300 = "mnu_DefZoom300";
// This is the submenu; mnu_WebOptions is an entry inside it.
inline constexpr std::string_view mnu_WebMainOpts = "mnu_WebMainOpts";
inline constexpr std::string_view mnu_WebOptions = "mnu_WebOptions";
inline constexpr std::string_view mnu_HideOnWeb = "mnu_HideOnWeb";
// The submenu that holds mnu_Audio and mnu_Volume. Using this name for the mute mark would reach
// the submenu's own action, which is not checkable.
inline constexpr std::string_view mnu_AudioDummy = "mnu_AudioDummy";
inline constexpr std::string_view mnu_Audio = "mnu_Audio";
inline constexpr std::string_view mnu_Volume = "mnu_Volume";
// Holds nothing but the submenu mnu_dispopts, so the colour entries are two steps below
// Preferences.
inline constexpr std::string_view mnu_Dummyc = "mnu_Dummyc";
inline constexpr std::string_view mnu_dispopts = "mnu_dispopts";
inline constexpr std::string_view mnu_Display = "mnu_Display";
inline constexpr std::string_view mnu_Defaultcols = "mnu_Defaultcols";
// No separator row stands before this one, so Skins follows Color directly, unlike the other
// groups of this menu.
inline constexpr std::string_view mnu_SkinDummy = "mnu_SkinDummy";
inline constexpr std::string_view mnu_Skin = "mnu_Skin";
inline constexpr std::string_view mnu_DefaultSkin = "mnu_DefaultSkin";
inline constexpr std::string_view mnu_Plastique = "mnu_Plastique";
inline constexpr std::string_view mnu_WebSkins = "mnu_WebSkins";
// The last of the six top-level menus. buildMenus fetches each of them by name after the walk with
// at(), which throws if its row is gone.
inline constexpr std::string_view mnu_Help = "mnu_Help";
inline constexpr std::string_view mnu_VyroHlp = "mnu_VyroHlp";
inline constexpr std::string_view mnu_SystemInformation = "mnu_SystemInformation";
inline constexpr std::string_view mnu_About = "mnu_About";

// ---- The tree --------------------------------------------------------------------------------

enum class Kind {
  // Made as a child of the window. Opening it first fills all waiting entries into their menus and
  // then runs the handler set for its name.
  Menu,       // one of the six top-level menus (no parent)
  // Built inside its parent menu. Only top-level menus are connected to aboutToShow, so opening a
  // submenu runs no handler.
  Submenu,
  // Qt flips a checkable entry's mark before it signals the click. buildMenus flips it back,
  // because the handlers change their own marks; a handler that does not will seem to ignore the
  // click.
  Item,
  // Needs only its parent: it is queued as a null action, which fillMenus turns into a separator.
  Separator,  // no name
};
// An entry's check mark and state at start.
enum class Flags {
  // The flags are read in full for items only. For submenus just Disabled counts, and for
  // top-level menus none does.
  Plain,
  Unchecked,  // checkable, not checked at start
  Checked,    // checkable, checked at start
  // Qt emits no triggered signal for a disabled action, so its handler does not run from the menu.
  Disabled,
  // The entry still exists and can be found by name; it only takes no place in the menu.
  Hidden,
};
// The views point at string literals, which live as long as the program. That is why buildMenus
// can keep row.name in its lambdas without copying it.
struct Row {
  Kind kind;
  // Also becomes the Qt object name of the menu or action.
  std::string_view name;
  // An ampersand marks the letter after it as the mnemonic: "E&xit" underlines the x.
  std::string_view caption;
  // Must be the name of a Menu or Submenu row further up; otherwise the at() lookup in buildMenus
  // throws while the window is being built.
  std::string_view parent;  // "" for a top-level menu
  std::string_view key;     // the shortcut shown beside the caption ("Alt+A"), "" for none
  Flags flags;
};

// In the order the entries appear, each after its parent.
inline constexpr Row Tree[] = {
    {Kind::Menu, mnu_Dummy, "&File", {}, {}, Flags::Plain},
    {Kind::Item, Mnu_AddMovie, "&Add Media to Collection..", mnu_Dummy, "Alt+A", Flags::Plain},
    {Kind::Item, mnu_Stream, "Add Internet Movie \\ Radio \\ Audio Stream to Collection",
     mnu_Dummy, {}, Flags::Plain},
    {Kind::Item, mnu_AddWeb, "Add Web Page to Collection", mnu_Dummy, {}, Flags::Plain},
    {Kind::Separator, {}, {}, mnu_Dummy, {}, Flags::Plain},
    {Kind::Item, mnu_New, "&New Collection", mnu_Dummy, "Ctrl+N", Flags::Plain},
    {Kind::Separator, {}, {}, mnu_Dummy, {}, Flags::Plain},
    {Kind::Item, mnu_SaveShow, "&Save Current Collection As ..", mnu_Dummy, "Alt+S", Flags::Plain},
    {Kind::Item, mnu_LoadShow, "&Open Existing Collection..", mnu_Dummy, "Alt+O", Flags::Plain},
    {Kind::Separator, {}, {}, mnu_Dummy, {}, Flags::Plain},
    {Kind::Item, mnu_Remove, "&Remove Media from Collection", mnu_Dummy, "Alt+R", Flags::Plain},
    {Kind::Separator, {}, {}, mnu_Dummy, {}, Flags::Plain},
    {Kind::Item, Mnu_PlayshwithMouse, "Play This Collection - Mouse Click Advances Alt+P",
     mnu_Dummy, {}, Flags::Plain},
    {Kind::Separator, {}, {}, mnu_Dummy, {}, Flags::Plain},
    {Kind::Item, mnu_MediaFind, "Media Finder", mnu_Dummy, {}, Flags::Plain},
    {Kind::Item, mnu_DownNewstream, "Download New collections from www.vyroplex.example",
     mnu_Dummy, {}, Flags::Plain},
    {Kind::Separator, {}, {}, mnu_Dummy, {}, Flags::Plain},
    {Kind::Item, Mnu_Exit, "E&xit", mnu_Dummy, "Alt+X", Flags::Plain},
    {Kind::Menu, mnu_Media, "&Media", {}, {}, Flags::Plain},
    {Kind::Item, mnu_Settings, "&Media Settings", mnu_Media, "Alt+M", Flags::Plain},
    {Kind::Item, Mnu_Properties, "Media Properties \\ Notes", mnu_Media, {}, Flags::Plain},
    {Kind::Separator, {}, {}, mnu_Media, {}, Flags::Plain},
    {Kind::Item, mnu_SectionName, "Change Display Name", mnu_Media, "Alt+B", Flags::Plain},
    {Kind::Separator, {}, {}, mnu_Media, {}, Flags::Plain},
    {Kind::Submenu, mnu_Dummorder, "Media Play Order", mnu_Media, {}, Flags::Plain},
    {Kind::Item, mnu_Advmovie, "Advance Media &In List", mnu_Dummorder, "Alt+I", Flags::Plain},
    {Kind::Item, mnu_RetMovie, "Move Media &Down Playlist", mnu_Dummorder, "Alt+D", Flags::Plain},
    {Kind::Separator, {}, {}, mnu_Media, {}, Flags::Plain},
    {Kind::Item, mnu_IDCDT, "Identify this Audio CD \\ Track", mnu_Media, {}, Flags::Plain},
    {Kind::Item, mnu_CDDBIDNow, "Identify this Audio CD \\ Track", mnu_Media, {}, Flags::Hidden},
    {Kind::Menu, Mnu_Dummy46, "&Create", {}, {}, Flags::Plain},
    {Kind::Item, Mnu_BackdropHi, "Create Windows Wallpaper from Current Movie", Mnu_Dummy46, {}, Flags::Disabled},
    {Kind::Item, Mnu_Createscr, "Create Screen Saver of this Collection", Mnu_Dummy46, {}, Flags::Disabled},
    {Kind::Separator, {}, {}, Mnu_Dummy46, {}, Flags::Plain},
    {Kind::Item, mnu_HTMLGen, "Create Web Page \\ Playlist", Mnu_Dummy46, {}, Flags::Disabled},
    {Kind::Menu, mnu_Extractor, "&Tools", {}, {}, Flags::Plain},
    {Kind::Item, Mnu_Capture, "Capture Video", mnu_Extractor, {}, Flags::Disabled},
    {Kind::Separator, {}, {}, mnu_Extractor, {}, Flags::Plain},
    {Kind::Submenu, mnu_Extract, "&Extract Bitmap(s) from Movie", mnu_Extractor, {}, Flags::Disabled},
    {Kind::Item, Mnu_Highextract, "High Resolution", mnu_Extract, {}, Flags::Disabled},
    {Kind::Item, mnu_Medextract, "Med Resolution", mnu_Extract, {}, Flags::Disabled},
    {Kind::Item, mnu_Lowextract, "Low resolution", mnu_Extract, {}, Flags::Disabled},
    {Kind::Item, mnu_QTExtract, "Extract Bitmap(s) from Quicktime Movies", mnu_Extractor, {}, Flags::Disabled},
    {Kind::Separator, {}, {}, mnu_Extractor, {}, Flags::Plain},
    {Kind::Item, mnu_Creator, "Special Effects for Stills and Movies", mnu_Extractor, "Alt+Q", Flags::Disabled},
    {Kind::Separator, {}, {}, mnu_Extractor, {}, Flags::Plain},
    {Kind::Item, mnu_BMPtoAVI, "Bitmaps to Movie Converter", mnu_Extractor, {}, Flags::Disabled},
    {Kind::Separator, {}, {}, mnu_Extractor, {}, Flags::Plain},
    {Kind::Item, mnu_AVIEdit, "AVI and WAV TimeLine Editor", mnu_Extractor, {}, Flags::Disabled},
    {Kind::Separator, {}, {}, mnu_Extractor, {}, Flags::Plain},
    {Kind::Item, mnu_AVIConvert, "AVI to MPEG Convertor", mnu_Extractor, {}, Flags::Plain},
    {Kind::Separator, {}, {}, mnu_Extractor, {}, Flags::Plain},
    {Kind::Item, mnu_CDTOWAV, "CD Audio to WAV Conversion", mnu_Extractor, {}, Flags::Plain},
    {Kind::Separator, {}, {}, mnu_Extractor, {}, Flags::Plain},
    {Kind::Item, mnu_ID3, "ID3 Editor for MP3's", mnu_Extractor, {}, Flags::Plain},
    {Kind::Separator, {}, {}, mnu_Extractor, {}, Flags::Plain},
    {Kind::Item, mnu_WAVEdit, "WAV Convert \\ Edit", mnu_Extractor, {}, Flags::Plain},
    {Kind::Separator, {}, {}, mnu_Extractor, {}, Flags::Plain},
    {Kind::Item, mnu_MpegJoin, "MPEG Joiner", mnu_Extractor, {}, Flags::Plain},
    {Kind::Menu, mnu_Dummy353, "&Preferences", {}, {}, Flags::Plain},
    {Kind::Submenu, mnu_GenPref, "General", mnu_Dummy353, {}, Flags::Plain},
    {Kind::Item, mnu_AllDetOff, "Show Minimal Details", mnu_GenPref, {}, Flags::Unchecked},
    {Kind::Item, mnu_Showfillist, "Show Playlist", mnu_GenPref, {}, Flags::Checked},
    {Kind::Item, mnu_Easy, "Show Remote Control Unit", mnu_GenPref, "Alt+L", Flags::Checked},
    {Kind::Item, mnu_LoopCollectionsOnPlayback, "Loop Collections on playback", mnu_GenPref, {}, Flags::Unchecked},
    {Kind::Separator, {}, {}, mnu_Dummy353, {}, Flags::Plain},
    {Kind::Submenu, mnu_Dumslid, "Slider", mnu_Dummy353, {}, Flags::Plain},
    {Kind::Item, mnu_ShowSlider, "Show Slider Control", mnu_Dumslid, {}, Flags::Unchecked},
    {Kind::Submenu, mnu_Sliddumdisp, "Slider Display", mnu_Dumslid, {}, Flags::Plain},
    {Kind::Item, mnu_SlidNotext, "Don't show position", mnu_Sliddumdisp, {}, Flags::Unchecked},
    {Kind::Separator, {}, {}, mnu_Dummy353, {}, Flags::Plain},
    {Kind::Item, mnu_StayOnTop, "Stay On Top", mnu_Dummy353, {}, Flags::Unchecked},
    {Kind::Separator, {}, {}, mnu_Dummy353, {}, Flags::Plain},
    {Kind::Item, mnu_AniRC, "Animate the Remote Control", mnu_Dummy353, {}, Flags::Unchecked},
    {Kind::Separator, {}, {}, mnu_Dummy353, {}, Flags::Plain},
    {Kind::Item, mnu_AudConfigure, "Configure Audio Animation Settings", mnu_Dummy353, {}, Flags::Plain},
    {Kind::Separator, {}, {}, mnu_Dummy353, {}, Flags::Plain},
    {Kind::Item, mnu_Position, "Position and Size Movies \\ Animations", mnu_Dummy353, {}, Flags::Plain},
    {Kind::Separator, {}, {}, mnu_Dummy353, {}, Flags::Plain},
    {Kind::Submenu, mnu_DummyMovs, "Movies", mnu_Dummy353, {}, Flags::Plain},
    {Kind::Item, mnu_Looping, "Loop Movie Previews", mnu_DummyMovs, {}, Flags::Checked},
    {Kind::Item, mnu_Movpref, "Use Windows Media player 1st on MOVs - (Will try to get codecs)",
     mnu_DummyMovs, {}, Flags::Checked},
    {Kind::Submenu, mnu_dummDefZoomlevel, "Default Zoom level to apply when adding Movies",
     mnu_DummyMovs, {}, Flags::Plain},
    {Kind::Item, mnu_DefZoom100, "100% - No Zoom", mnu_dummDefZoomlevel, {}, Flags::Checked},
    {Kind::Item, mnu_DefZoom200, "200% Zoom", mnu_dummDefZoomlevel, {}, Flags::Unchecked},
    {Kind::Item, mnu_DefZoom300, "300% Zoom", mnu_dummDefZoomlevel, {}, Flags::Unchecked},
    {Kind::Separator, {}, {}, mnu_Dummy353, {}, Flags::Plain},
    {Kind::Submenu, mnu_WebMainOpts, "Web Pages", mnu_Dummy353, {}, Flags::Plain},
    {Kind::Item, mnu_WebOptions, "Display Options", mnu_WebMainOpts, {}, Flags::Plain},
    {Kind::Item, mnu_HideOnWeb, "Hide Vyro when Showing Web Pages", mnu_WebMainOpts, {}, Flags::Checked},
    {Kind::Separator, {}, {}, mnu_Dummy353, {}, Flags::Plain},
    {Kind::Submenu, mnu_AudioDummy, "Audio", mnu_Dummy353, {}, Flags::Plain},
    {Kind::Item, mnu_Audio, "M&ute Audio", mnu_AudioDummy, "Alt+M", Flags::Checked},
    {Kind::Item, mnu_Volume, "Volume Control", mnu_AudioDummy, "Alt+V", Flags::Plain},
    {Kind::Separator, {}, {}, mnu_Dummy353, {}, Flags::Plain},
    {Kind::Submenu, mnu_Dummyc, "Color", mnu_Dummy353, {}, Flags::Plain},
    {Kind::Submenu, mnu_dispopts, "Change Display Color", mnu_Dummyc, {}, Flags::Plain},
    {Kind::Item, mnu_Display, "Display Color Palette", mnu_dispopts, {}, Flags::Plain},
    {Kind::Item, mnu_Defaultcols, "Default Colors", mnu_dispopts, {}, Flags::Plain},
    {Kind::Submenu, mnu_SkinDummy, "Skins", mnu_Dummy353, {}, Flags::Plain},
    {Kind::Item, mnu_Skin, "Load Skin - (Any Jpeg \\ Bmp \\ Gif file)", mnu_SkinDummy, {}, Flags::Plain},
    {Kind::Item, mnu_DefaultSkin, "Default Skin", mnu_SkinDummy, {}, Flags::Plain},
    {Kind::Item, mnu_Plastique, "Plastique", mnu_SkinDummy, {}, Flags::Plain},
    {Kind::Item, mnu_WebSkins, "Check www.vyroplex.example for New Skins \\ Animations",
     mnu_SkinDummy, {}, Flags::Plain},
    {Kind::Menu, mnu_Help, "&Help", {}, {}, Flags::Plain},
    {Kind::Item, mnu_VyroHlp, "Vyro &Help", mnu_Help, "Alt+H", Flags::Plain},
    {Kind::Separator, {}, {}, mnu_Help, {}, Flags::Plain},
    {Kind::Item, mnu_SystemInformation, "System Information", mnu_Help, {}, Flags::Plain},
    {Kind::Separator, {}, {}, mnu_Help, {}, Flags::Plain},
    {Kind::Item, mnu_About, "About", mnu_Help, {}, Flags::Plain},
};

// ---- Unknown names ---------------------------------------------------------------------------

// What happens when a name given as text is not in the table. The program logs it to the error log
// (and the command that asked does nothing with it); tests install a handler that fails the test.
using UnknownNameHandler = std::function<void(std::string_view name)>;
// Installs `handler`; an empty one brings the program's own back.
void SetUnknownNameHandler(UnknownNameHandler handler);
// An installed handler replaces the log entry, so nothing is logged while one is set.
void ReportUnknownName(std::string_view name);

// The row of `name`, or null when the table has none (a separator's "" has none).
const Row* Find(std::string_view name);

}  // namespace vyro::menus
