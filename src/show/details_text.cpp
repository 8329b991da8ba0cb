/*
 * Turns an entry's stored values and the players' readings into the texts of the details panel,
 * without touching a widget or writing to the entry. Small formatters handle one value each, and
 * those that parse a stored number through Number fall back to "N/A". DetailsOf runs them first
 * and then lets later blocks overwrite earlier texts, so the order of its blocks decides which
 * text wins. Values the caller has to store or act on come back in the same struct as the texts.
 * TotalsOf is separate and sums over a whole collection.
 */
#include "show/details_text.h"

#include "base/error.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "store/collection.h"
#include "store/duration.h"
#include "store/movie.h"

#include <array>
#include <cmath>
#include <optional>

namespace vyro::show {

namespace {

constexpr const char* NotAvailable = "N/A";

// The value as a number, or nothing when it cannot be converted (a text such as "N/A").
std::optional<double> Number(const Variant& v) {
  try {
    const double d = v.toDouble();
    // Infinity and NaN count as no number too, so callers only have to test the optional.
    if (!std::isfinite(d)) return std::nullopt;
    return d;
  } catch (const Error&) {
    return std::nullopt;
  }
}

bool IsEmptyText(const Variant& v) { return v.isEmpty() || (v.type() == Variant::Type::String && v.toString().empty()); }

// Whole seconds, split into minutes and seconds after one rounding (halves to the even second).
std::pair<std::string, std::string> MinutesSeconds(double seconds) {
  // Rounding must come before the split: 119.5 becomes 120 and gives 2 and "00", while rounding
  // the rest afterwards would give 1 and "60".
  const double whole = RoundHalfEven(seconds);
  const double minutes = std::trunc(whole / 60);
  const double rest = whole - minutes * 60;
  return {Format(minutes, "#0"), Format(rest, "00")};
}

// The byte offset of the character after the first `n` characters of a UTF-8 text (its size when
// it is shorter), so a name is never cut inside a character.
size_t Utf8Offset(std::string_view s, size_t n) {
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character, so only first bytes are counted. In a text
    // of one two-byte character and an "a", n = 1 returns offset 2.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (chars == n) return i;
    ++chars;
  }
  return s.size();
}

}  // namespace

std::string BalanceText(const Variant& balance) {
  const auto b = Number(balance);
  if (!b) return NotAvailable;
  // Rounded to a whole number before the division, so 1250.4 becomes 1250 and shows as 0.25.
  return NumberText(Val(Format(*b, "0")) / 1000 - 1);
}

std::string ActiveSeqText(const Variant& loopStart, const Variant& loopEnd) {
  // Both ends must be empty for "All". With one empty end the result depends on whether that end
  // converts to a number.
  if (IsEmptyText(loopStart) && IsEmptyText(loopEnd)) return "All";
  const auto start = Number(loopStart);
  const auto end = Number(loopEnd);
  if (!start || !end) return NotAvailable;
  return Format(*start, "0.0") + " - " + Format(*end, "0.0");
}

std::string DurationText(const Variant& durationTime) {
  const auto d = Number(durationTime);
  if (!d) return NotAvailable;
  const auto [m, s] = MinutesSeconds(*d);
  return m + "m " + s + "s";
}

std::string DurationColonText(double seconds) {
  const auto [m, s] = MinutesSeconds(seconds);
  return m + ":" + s;
}

bool DurationWantsPlayerLength(const Variant& durationTime) {
  const auto d = Number(durationTime);
  // An unreadable length gives false, so its "N/A" is not replaced by the player's length.
  return d && *d <= 0;
}

std::string FramesText(const Variant& durationFrames) {
  const auto f = Number(durationFrames);
  if (!f || *f <= 0) return NotAvailable;
  return Format(*f, "##");
}

std::string SizeText(std::string_view size) {
  const double mb = LeadingNumber(size) / 1024 / 1024;
  const std::string text = Format(mb, mb >= 100 ? "0.0" : "0.00") + " Mb";
  // The test is on the formatted text, so it catches sizes that round to zero as well as zero
  // itself: 5000 bytes are about 0.0048 Mb and show "Unknown".
  return text == "0.00 Mb" ? "Unknown" : text;
}

std::string SpeedText(int32_t playspeed) { return NumberText(playspeed / 10.0) + "x"; }

std::string VolumeText(int16_t volume) { return volume == 0 ? "Full" : NumberText(volume); }

std::string LoopedText(bool loopForever) { return loopForever ? "Yes" : "No"; }

std::string RealDurationText(double lengthMs) {
  // Written as a negated comparison so that NaN also ends in "N/A".
  if (!(lengthMs > 0)) return NotAvailable;
  return Format(lengthMs / 1000, "##.##") + "(s)";
}

std::string ResolutionText(double width, double height) {
  // DetailsOf compares this text with "0 x 0", so the two formats must stay in step.
  return NumberText(RoundHalfEven(width)) + " x " + NumberText(RoundHalfEven(height));
}

DetailsKind DetailsKindOf(std::string_view upperKind) {
  static constexpr std::array<std::string_view, 6> Audio{"CDA", "MP3", "WAV", "WMA", "SND", "MID"};
  static constexpr std::array<std::string_view, 7> Picture{"MPG", "PEG", "ASF", "ASX", "AVI", "WMV", "M1V"};
  // The match is exact and case-sensitive: "mp3" would fall through to Other, so callers pass
  // upper case.
  for (std::string_view k : Audio)
    if (k == upperKind) return DetailsKind::AudioOnly;
  for (std::string_view k : Picture)
    if (k == upperKind) return DetailsKind::Picture;
  if (upperKind == "RM") return DetailsKind::RealMedia;
  return DetailsKind::Other;
}

NameCaption DisplayNameCaption(std::string_view name) {
  const std::string trimmed = Trim(name);
  const std::string cut = trimmed.substr(0, Utf8Offset(trimmed, 79));
  NameCaption c;
  // For 40 characters or fewer the offset equals the size and the name stays on one line. From 41
  // on the second line holds 1 to 39 characters.
  const size_t split = Utf8Offset(cut, 40);
  if (split < cut.size()) {
    c.caption = cut.substr(0, split) + "\r" + cut.substr(split);
    c.points = 8;
    c.twoLines = true;
  } else {
    c.caption = cut;
  }
  return c;
}

EntryDetailsTexts DetailsOf(const Movie& e, const DetailsReadings& r) {
  EntryDetailsTexts t;
  // Both readings are needed. With either one unset the text is "N/A", and the branches that fill
  // storeResolution pass that text on too.
  auto size = [](const std::optional<double>& w, const std::optional<double>& h) {
    return w && h ? ResolutionText(*w, *h) : std::string(NotAvailable);
  };
  t.Lbl_Balo = BalanceText(e.Balance());
  t.Lbl_Acto = ActiveSeqText(e.LoopStart(), e.LoopEnd());
  if (r.cdSelection) {
    t.Lbl_Duro = Right(r.cdStatusText, 7);
  } else {
    t.Lbl_Duro = DurationText(e.DurationTime());
    // The player's length is used only when it holds a file and gave a reading; otherwise the
    // stored length's text stands. The entry itself is changed by the caller, through
    // newDurationTime.
    if (DurationWantsPlayerLength(e.DurationTime()) && r.previewHoldsFile && r.previewDuration) {
      t.newDurationTime = *r.previewDuration;
      t.Lbl_Duro = DurationColonText(*r.previewDuration);
    }
  }
  t.Lbl_Frameo = FramesText(e.DurationFrames());
  t.Lbl_Sizeo = r.cdSelection ? std::string(NotAvailable) : SizeText(e.Size());
  // An unset optional never equals 0.0, so a reading that failed does not trigger this; all three
  // must really have been reported as zero.
  if (r.previewHoldsFile && r.sourceHeight == 0.0 && r.sourceWidth == 0.0 && r.previewDuration == 0.0)
    t.Lbl_Sizeo = "Unknown";
  t.Lbl_Zoomo = e.ZoomLevel().toString();
  // The kind comes from the current entry, which need not be e.
  switch (DetailsKindOf(r.currentKind)) {
    case DetailsKind::AudioOnly:
      t.Lbl_Reso = NotAvailable;
      t.Lbl_Zoomo = NotAvailable;
      break;
    case DetailsKind::Picture:
      t.Lbl_Reso = size(r.sourceWidth, r.sourceHeight);
      t.storeResolution = t.Lbl_Reso;
      break;
    case DetailsKind::RealMedia:
      t.Lbl_Reso = size(r.realWidth, r.realHeight);
      t.storeResolution = t.Lbl_Reso;
      break;
    case DetailsKind::Other:
      t.Lbl_Reso = e.IsTrueRM() ? size(r.realWidth, r.realHeight) : e.Resolution().toString();
      break;
  }
  t.Lbl_Speedo = SpeedText(e.Playspeed());
  t.Lbl_Volo = VolumeText(e.volume());
  if (r.cdSelection) t.Lbl_Acto = "All";
  t.Lbl_Loopo = LoopedText(e.LoopForever());
  if (e.IsTrueRM()) {
    t.Lbl_Reso = size(r.realWidth, r.realHeight);
    t.storeResolution = t.Lbl_Reso;
    t.Lbl_Zoomo = e.ZoomLevel().toString();
    // storeResolution was copied just before, so it keeps "0 x 0" while the label shows "N/A". The
    // change also keeps the "Radio" block below from running for this entry.
    if (t.Lbl_Reso == "0 x 0") t.Lbl_Reso = NotAvailable;
    if (r.realLengthMs && *r.realLengthMs > 0) {
      t.Lbl_Duro = RealDurationText(*r.realLengthMs);
    } else {
      t.Lbl_Duro = NotAvailable;
      t.Lbl_Sizeo = "Unknown";
    }
    t.Lbl_Speedo = "1x";
    t.Lbl_Volo = "Full";
    t.Lbl_Acto = "All";
    t.Lbl_Frameo = NotAvailable;
  }
  // Comes after the RealMedia block to override its texts, and before the "0 x 0" test, which can
  // no longer match once Lbl_Reso is "N/A".
  if (e.IsHTML()) {
    for (std::string* l : {&t.Lbl_Duro, &t.Lbl_Reso, &t.Lbl_Speedo, &t.Lbl_Volo, &t.Lbl_Acto, &t.Lbl_Frameo,
                           &t.Lbl_Zoomo, &t.Lbl_Loopo, &t.Lbl_Sizeo, &t.Lbl_Balo})
      *l = NotAvailable;
    t.hidePosition = true;
  }
  // Tests the label text, so a stored Resolution of "0 x 0" taken over in the Other case counts as
  // well as a measured one.
  if (t.Lbl_Reso == "0 x 0") {
    t.Lbl_Reso = "Radio";
    t.Lbl_Acto = NotAvailable;
    t.Lbl_Zoomo = NotAvailable;
    t.Lbl_Loopo = NotAvailable;
    t.Lbl_Duro = "Radio";
    if (r.previewHoldsFile) t.Lbl_Reso = InStr(UCase(r.codec1), "MONO") > 0 ? "Mono" : "Stereo";
  }
  // Has to stay last, because nearly every block above can still change Lbl_Duro.
  t.sliderOff = t.Lbl_Duro == NotAvailable || t.Lbl_Duro == "Radio";
  return t;
}

CollectionTotals TotalsOf(const Collection<Movie>& movies) {
  double frames = 0;
  double seconds = 0;
  for (const Movie& m : movies) {
    frames += LeadingNumber(m.DurationFrames().toString());
    seconds += DurationSeconds(m);
  }
  return {Format(frames, "000"), Format(seconds, "0.00") + " (s)", NumberText(movies.Count())};
}

}  // namespace vyro::show
