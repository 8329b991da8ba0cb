/*
 * Keeps the collection file's layout as tables of section names, key names and pad widths, and
 * builds a document of empty values from them. The tables are turned once into padded key lines,
 * which CollectionTemplate and the writer both take from Lines(). The writer fills values in by
 * position, not by key name, so a key moved, added or dropped here needs the same change in the
 * writer's chain of calls. CheckHead ties the file's identity to the shape of the "Vyro" section.
 */
#include "store/collection_template.h"

#include <algorithm>

#include "store/collection_file.h"

namespace vyro {

// Numbers go in without zero padding: 3, 1 and 7 would give "Ver 3.1 - Rev - 7".
std::string ProgramVersionText() {
  return "Ver " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + " - Rev - " +
         std::to_string(kVersionRevision);
}

namespace collection_template {

namespace {

struct TemplateKey {
  const char* name;
  // The least length the name is padded to before "= "; a longer name is never cut.
  int width;
};
struct TemplateSection {
  const char* name;                   // the settings sections; "" for the numbered ones
  std::vector<TemplateKey> keys;
};

// The writer picks these sections by index (0 for "Vyro" to 5 for "Prefs"), so their order is
// fixed.
const std::vector<TemplateSection>& SettingsSections() {
  static const std::vector<TemplateSection> sections = {
      {"Vyro",
       {{"ProgramVersion", 21}, {"RunAs", 21}, {"ErrorLog", 21}, {"SoundCard", 21},
        {"DefaultStartupVid", 21}, {"MoviesInGroup", 21}, {"Support", 21}, {"DelayTimer", 21}}},
      {"User",
       {{"UserName", 21}, {"Organisation", 21}, {"ReplyTo", 21}, {"EMail", 21}, {"ShowSplash", 21},
        {"MuteAtStart", 21}, {"DisplayColor", 21}, {"AcceptedAgreement", 21}, {"TimesUsed", 21}}},
      {"Fonts", {{"Font", 21}, {"Size", 21}, {"Color", 21}, {"Style", 21}}},
      {"Directories", {{"JoinSaveAs", 22}, {"LoadFrom", 21}}},
      {"AudioAnimation",
       {{"AutoAnimation", 21}, {"AnimFullSC", 21}, {"ShowText", 21}, {"Random", 21}, {"ShowVids", 21}}},
      {"Prefs",
       {{"Skin", 21}, {"DefZoom", 21}, {"LoopCol", 21}, {"ShowPlayList", 21}, {"UseWMPfirst", 21},
        {"TitleDispClr", 21}, {"LoopPreviews", 21}, {"CDDBMode", 21}}},
  };
  return sections;
}

// The four sections of an entry ("Movie" i suffix) and the section of a clip ("AudMovie" i).
const TemplateSection& EntryMain() {
  // PanUp and PanLeft are not listed here: the writer adds them after the last of these keys.
  static const TemplateSection s = {
      "Main",
      {{"MovieName", 16}, {"Path", 16}, {"Orderinplaylist", 16}, {"Notes", 16}, {"IsQT4", 16},
       {"PlaySpeed", 16}, {"AltName", 16}, {"DispChange", 16}, {"DSize", 16}, {"XPos", 16},
       {"YPos", 16}, {"IsTrueRM", 16}, {"VSize", 16}, {"IsHTML", 16}}};
  return s;
}
const TemplateSection& EntryAudio() {
  static const TemplateSection s = {"Audio", {{"Volume", 10}, {"Balance", 10}}};
  return s;
}
const TemplateSection& EntryLooping() {
  static const TemplateSection s = {
      "Looping",
      {{"LoopEnd", 15}, {"LoopForever", 15}, {"LoopOnce", 15}, {"LoopStart", 15},
       {"DurationFrames", 15}, {"DurationTime", 15}}};
  return s;
}
const TemplateSection& EntryDisplay() {
  static const TemplateSection s = {
      "Display",
      {{"ZoomLevel", 15}, {"Resolution", 15}, {"PlayFullScreen", 15}, {"Playsize", 15}, {"Size", 15},
       {"Displaytext", 15}, {"TexttoDisplay", 15}}};
  return s;
}
const TemplateSection& ClipSection() {
  // PlayFullScreen gets no value from the writer but must stay, since it holds its place before
  // Size.
  static const TemplateSection s = {
      "",
      {{"MovieName", 16}, {"MoviePath", 16}, {"MoviePlayTime", 16}, {"MovieSpeed", 16},
       {"PlayCount", 16}, {"MovieZoom", 16}, {"LoopEnd", 16}, {"LoopStart", 16},
       {"PlayFullScreen", 16}, {"Size", 16}, {"XPos", 16}, {"YPos", 16}}};
  return s;
}

// The padded key lines of a section.
std::vector<std::string> KeyLines(const TemplateSection& s) {
  std::vector<std::string> lines;
  for (const TemplateKey& k : s.keys) {
    std::string line = k.name;
    // "DefaultStartupVid" has 17 characters, so width 21 adds 4 blanks.
    if (int(line.size()) < k.width) line.append(size_t(k.width) - line.size(), ' ');
    // The writer finds the column of "=" by taking 2 off the line's length, so each line must end
    // in exactly these two characters.
    line += "= ";
    lines.push_back(std::move(line));
  }
  return lines;
}

void AppendTemplateSection(profile::Document& doc, std::string_view name, const std::vector<std::string>& keyLines) {
  doc.AppendSection(name);
  // The 2 extra lines are the blank ones that close the section.
  doc.ReserveLines(keyLines.size() + 2);
  for (const std::string& line : keyLines) doc.AppendLine(line);
  doc.AppendLine("");
  doc.AppendLine("");
}

}  // namespace

const TemplateLines& Lines() {
  // Built on the first call and kept until the program ends, so references to single lists stay
  // valid while the writer holds them.
  static const TemplateLines lines = [] {
    TemplateLines l;
    for (const TemplateSection& s : SettingsSections()) l.settings.push_back(KeyLines(s));
    l.main = KeyLines(EntryMain());
    l.audio = KeyLines(EntryAudio());
    l.looping = KeyLines(EntryLooping());
    l.display = KeyLines(EntryDisplay());
    l.clip = KeyLines(ClipSection());
    return l;
  }();
  return lines;
}

HeadCheck CheckHead(const std::vector<profile::KeyView>& keys) {
  if (keys.empty()) return HeadCheck::Missing;
  // Besides telling the file's kind, this makes keys[4] below safe to index. A ninth key in the
  // "Vyro" table would make every read-back fail here.
  if (keys.size() != 8) return HeadCheck::WrongCount;
  if (keys[4].name != "DefaultStartupVid") return HeadCheck::Misnamed;
  return HeadCheck::Valid;
}

}  // namespace collection_template

using namespace collection_template;

profile::Document CollectionTemplate(int entries, int clips) {
  const TemplateLines& lines = Lines();
  profile::Document doc;
  // Negative counts are clamped before the cast, which would otherwise turn them into huge sizes.
  // With 2 entries and 3 clips this reserves 6 + 8 + 3 = 17 sections.
  doc.ReserveSections(SettingsSections().size() + 4 * size_t(std::max(entries, 0)) + size_t(std::max(clips, 0)));
  for (size_t s = 0; s < SettingsSections().size(); ++s)
    AppendTemplateSection(doc, SettingsSections()[s].name, lines.settings[s]);
  // Numbering starts at 1, as in the writer, so a count of zero or less adds no sections.
  for (int i = 1; i <= entries; ++i) {
    AppendTemplateSection(doc, NumberedName("Movie", i, "Main").view(), lines.main);
    AppendTemplateSection(doc, NumberedName("Movie", i, "Audio").view(), lines.audio);
    AppendTemplateSection(doc, NumberedName("Movie", i, "Looping").view(), lines.looping);
    AppendTemplateSection(doc, NumberedName("Movie", i, "Display").view(), lines.display);
  }
  for (int i = 1; i <= clips; ++i) AppendTemplateSection(doc, NumberedName("AudMovie", i, "").view(), lines.clip);
  // A third blank line after the last section, matching the line end the writer appends last.
  doc.AppendLine("");
  return doc;
}

bool IsCollectionSection(const std::vector<profile::KeyView>& keys) { return CheckHead(keys) == HeadCheck::Valid; }

}  // namespace vyro
