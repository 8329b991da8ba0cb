/*
 * Builds display texts and makes small decisions from plain values, without touching a window.
 * Nothing is kept between calls: the page delay, the address history and the click counter belong
 * to the caller and are changed in place through references. The functions mostly stand alone, but
 * the result of ParseCdReply feeds CdProposal, and DateLine depends on ParseDateTime. Input that
 * does not fit is answered by an empty or substitute text, nullopt, or false with a reason. The
 * text helpers InStr, Mid and Left count positions from 1, and InStr gives 0 for "not found",
 * unlike the std::string calls beside them.
 */
#include "info/view_rules.h"

#include "base/colour.h"
#include "base/numeric.h"
#include "base/strings.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <ctime>
#include <time.h>

namespace vyro::info {

namespace {

const std::string kCrLf = "\r\n";
// Two bytes long, so code that steps over the sign must advance by kNot.size(), not by one.
const std::string kNot = "\xC2\xAC";  // U+00AC in UTF-8

// The date and time of a text as the file analysis writes it (the C library's "%x %X"), or in one
// of the common numeric forms; invalid when none fits.
QDateTime ParseDateTime(std::string_view text) {
  const std::string t = Trim(text);
  if (t.empty()) return {};
  struct tm parts {};
  const char* end = ::strptime(t.c_str(), "%x %X", &parts);
  // The whole text must be used up; a match with something left over falls through to the fixed
  // forms. "%x %X" follows the C library's current locale, so the same text can parse differently
  // under another one.
  if (end && *end == '\0') {
    // struct tm counts years from 1900 and months from 0, while QDate takes the real year and
    // months from 1.
    return QDateTime(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                     QTime(parts.tm_hour, parts.tm_min, parts.tm_sec));
  }
  const QString q = QString::fromStdString(t);
  // The day comes before the month in the slashed forms. The two date-only forms give midnight as
  // the time.
  for (const char* form : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy h:mm:ss AP", "yyyy-MM-dd HH:mm:ss",
                           "yyyy-MM-ddTHH:mm:ss", "dd/MM/yyyy", "yyyy-MM-dd"}) {
    QDateTime d = QDateTime::fromString(q, QString::fromLatin1(form));
    if (d.isValid()) return d;
  }
  return {};
}

}  // namespace

// ---- Entry properties ----------------------------------------------------------------------------

std::string EncodeNotes(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '~';
    else if (c == '\r') out += kNot;
    else out += c;
  }
  return out;
}

std::string DecodeNotes(std::string_view stored) {
  std::string out;
  // Works on bytes. The compare may run past the end of the text, where it is cut short and simply
  // does not match.
  for (size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] == '~') {
      out += '\n';
    } else if (stored.compare(i, kNot.size(), kNot) == 0) {
      out += '\r';
      // The loop's own ++i covers one byte of the sign and this covers the other. Without it the
      // second byte, 0xAC, would be met next and add a second carriage return.
      i += kNot.size() - 1;
    } else if (static_cast<unsigned char>(stored[i]) == 0xAC) {
      out += '\r';  // a lone byte 0xAC: the sign in an old single-byte file
    } else {
      out += stored[i];
    }
  }
  return out;
}

std::string RateText(double playspeed) { return NumberText(playspeed / 10) + "X"; }

// The size arrives as text, so Val makes it a number first: "1572864" / 1024 / 1024 = 1.5, shown
// as "1.500 Mb".
std::string SizeText(std::string_view bytes) { return Format(Val(bytes) / 1024 / 1024, "0.000") + " Mb"; }

// With AP in the form, "hh" is the 12-hour clock: "2003-03-07 15:05:00" becomes "07/03/03  -
// 03:05 PM ", with the closing blank.
std::string DateLine(std::string_view dateTime) {
  const QDateTime d = ParseDateTime(dateTime);
  if (!d.isValid()) return "  -  ";
  return d.toString("dd/MM/yy").toStdString() + "  -  " + d.toString("hh:mm AP").toStdString() + " ";
}

// The length is taken after conversion from UTF-8, so an accented letter of two bytes counts once.
// 30 characters still give 20 points, 31 give 12.
int TitlePoints(std::string_view title) {
  return QString::fromUtf8(title.data(), qsizetype(title.size())).size() > 30 ? 12 : 20;
}

std::string FramesPerSecondText(double frames, double seconds) {
  if (seconds == 0) return "";
  return Format(frames / seconds, "00.0000");
}

// From "200 rock 1234\r\nDTITLE=Artist / Album\r\n" this takes the category "rock", the artist
// "Artist" and the title "Album". Without a DTITLE field, artist and title stay empty.
CdReplyFacts ParseCdReply(std::string_view reply) {
  CdReplyFacts f;
  const std::string r(reply);
  const long at = InStr(r, "DTITLE=");
  if (at > 0) {
    const long from = at + 7;
    long to = InStr(r, kCrLf, from);
    // A DTITLE line without a closing CR LF runs to the end of the reply.
    const std::string value = to > 0 ? Mid(r, from, to - from) : Mid(r, from);
    // The first slash divides artist from title; with none, the whole value is the title and the
    // artist stays empty.
    const long slash = InStr(value, "/");
    if (slash > 0) {
      f.artist = Trim(Left(value, slash - 1));
      f.title = Trim(Mid(value, slash + 1));
    } else {
      f.title = Trim(value);
    }
  }
  const long b1 = InStr(r, " ");
  if (b1 > 0) {
    const long b2 = InStr(r, " ", b1 + 1);
    if (b2 > 0) f.category = Trim(Mid(r, b1 + 1, b2 - b1 - 1));
  }
  return f;
}

// The category comes from its own parameter, not from facts.category, which may be nullopt.
std::string CdProposal(std::string_view altName, const CdReplyFacts& facts, std::string_view category) {
  return Trim(altName) + kCrLf + "from the CD " + facts.title + kCrLf + "by " + facts.artist + kCrLf +
         "CD Genre is classified as " + std::string(category) + kCrLf;
}

// ---- System report -------------------------------------------------------------------------------

std::string ReportText(const ReportFacts& f) {
  const std::vector<std::string> lines = {
      "       ******** Vyro Viewer ******** ",
      " ",
      "Vyro Code Version       = " + f.codeVersion + " b",
      "No of Times Vyro Used   = " + std::to_string(f.uses),
      "Mute Audio On Startup  = " + TruthText(f.muteAtStart),
      "",
      "",
      "     ******** Operating System ******** ",
      " ",
      "Operating System       = " + f.osName,
      "Build No               = " + f.buildNo,
      "CSD Version            = " + f.csdVersion,
      "Version                = " + f.version,
      "Windows version        = " + f.windowsVersion,
      "Windows Directory      = " + f.winDir,
      "System Directory       = " + f.systemDir,
      "Temp Directory         = " + f.tempDir,
      "Computername           = " + f.computerName,
      "User name              = " + f.userName,
      " ",
      "        ******** System ******** ",
      "                       = ",
      "Display Resolution     = " + f.display,
      "Number of Processors   = " + std::to_string(f.processors),
      "Processor Type         = " + f.processor,
      "Total RAM              = " + std::to_string(f.totalKB) + " Kb",
      "Free RAM               = " + std::to_string(f.freeKB) + " Kb",
      " ",
      "",
      "  ******** Drive Information ******** ",
      "",
      " ",
      "Removable drives       = " + std::to_string(f.removable),
      "Fixed drives           = " + std::to_string(f.fixed),
      "CD-ROM drives          = " + std::to_string(f.cdrom),
      "RAM drives             = " + std::to_string(f.ramdisk),
      "Network drives         = " + std::to_string(f.network),
  };
  std::string out;
  for (const std::string& l : lines) out += l + kCrLf;
  return out;
}

std::string DisplayText(int bitsPerPixel, int planes, int width, int height) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  // At one bit per pixel the planes make the colours: 4 planes give 2^4 = 16. Another plane count
  // gives an empty text. Deeper screens ignore the planes, and depths other than 8 and 16, such as
  // 24 or 32, end as True Color.
  if (bitsPerPixel == 1) {
    if (planes == 1) return size + " - 1-bit/2 colors";
    if (planes == 4) return size + " - 4-bit/16 colors";
    return "";
  }
  if (bitsPerPixel == 8) return size + " - 8 bit/256 colors";
  if (bitsPerPixel == 16) return size + " - 16 bit/65,000 colors";
  return size + " - True Color";
}

std::string DriveProgressText(std::string_view root, int j) {
  // A negative j is held at 0, since its conversion to size_t would ask for an enormous string.
  return "Examining disk Drive " + std::string(root) + " " + std::string(size_t(j > 0 ? j : 0), '>');
}

std::string DriveBlock(std::string_view root, std::string_view type, int64_t totalKB, int64_t freeKB,
                       std::string_view label, std::string_view serial) {
  std::string out = kCrLf + "Disk " + std::string(root) + " :" + kCrLf + "Drive Type           = " +
                    std::string(type) + kCrLf;
  // The total alone decides; when it is 0, the free space, label and serial passed in are ignored.
  if (totalKB != 0) {
    // Both sizes arrive in KB but are shown in different units: a total of 2097152 is divided
    // twice and gives 2.00 Gb, while 524288 free is divided once and gives 512.00 Mb.
    out += "Total disk space     = " + Format(double(totalKB) / 1024 / 1024, "#,###,###.00") + " Gb" + kCrLf;
    out += "Free disk space      = " + Format(double(freeKB) / 1024, "#,###,###.00") + " Mb" + kCrLf;
    out += "Volume Label         = " + std::string(label) + kCrLf;
    out += "Serial Number        = " + std::string(serial) + kCrLf;
  } else {
    out += "Total disk space     = No disk loaded" + kCrLf;
    out += "Free disk space      = N/A" + kCrLf;
    out += "Volume Label         = N/A" + kCrLf;
    out += "Serial Number        = N/A" + kCrLf;
  }
  return out;
}

// ---- Web page options ----------------------------------------------------------------------------

bool DelayKeyAllowed(std::string_view text, int keyCode) {
  // Tested before the length, so that a full box can still be shortened.
  if (keyCode == 8) return true;
  if (text.size() > 5) return false;
  return keyCode >= '0' && keyCode <= '9';
}

std::optional<int16_t> DelaySeconds(std::string_view text) {
  const std::string t = Trim(text);
  // Six characters match what DelayKeyAllowed lets in, and keep v at 999999 or less, within a
  // long. Leading zeros are accepted: "000010" gives 10.
  if (t.empty() || t.size() > 6) return std::nullopt;
  long v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  // Must come before the cast, as int16_t ends at 32767; "32768" gives nullopt.
  if (v > 32767) return std::nullopt;
  return static_cast<int16_t>(v);
}

// ---- Web window ----------------------------------------------------------------------------------

WebMode ChooseWebMode(std::string_view url, std::string_view helpPage, bool fromNotice, bool showRunning) {
  // The order is the precedence: the help page wins over the notice, and the notice over a running
  // show. An empty address gives Design whatever the flags say.
  if (url.empty()) return WebMode::Design;
  if (url == helpPage) return WebMode::Help;
  if (fromNotice) return WebMode::Notice;
  if (showRunning) return WebMode::Show;
  return WebMode::Normal;
}

std::optional<int> PageTimerMs(int16_t& delay, bool fromNotice, bool showRunning) {
  // Returns before `delay` is touched, so it is raised only in a show. There, 5 becomes 10 and
  // gives 10000 ms.
  if (fromNotice || !showRunning) return std::nullopt;
  if (delay == 0) return std::nullopt;
  if (delay < 10) delay = 10;
  // Any delay the options dialog offers (10 to 32767 s) is armed, also those beyond 65 s.
  return int(delay) * 1000;
}

std::string AddressToAdd(std::string_view text) {
  const std::string t(text);
  if (Left(Trim(t), 8) == "file:///") {
    const QUrl url(QString::fromStdString(Trim(t)));
    const QString local = url.toLocalFile();
    if (!local.isEmpty()) return local.toStdString();
    // Position 8 is the third slash, which is kept so that the path stays absolute.
    return Mid(Trim(t), 8);
  }
  return t;
}

bool WebAddressAllowed(std::string_view address, std::string* why) {
  const std::string a = Trim(address);
  if (StartsWithNoCase(a, "http://") || StartsWithNoCase(a, "https://") || StartsWithNoCase(a, "file://")) {
    const size_t scheme = a.find("://") + 3;
    if (a.size() > scheme && a.find_first_of(" \t\r\n") == std::string::npos) return true;
    if (why) *why = "The web address \"" + a + "\" cannot be opened: it is not a whole address.";
    return false;
  }
  // A local path may contain blanks, and whether the file exists is not checked here.
  if (!a.empty() && a.front() == '/' && a.find("://") == std::string::npos) return true;
  if (why)
    *why = "\"" + a + "\" cannot be opened as a web page: only http, https and file addresses are shown.";
  return false;
}

// With a, b, c in the list and b as `current`, the result is b, a, c. `current` must not refer to
// an element of `history`, because the erase would change it before the insert reads it.
void PutOnTop(std::vector<std::string>& history, const std::string& current) {
  for (auto it = history.begin(); it != history.end(); ++it) {
    if (*it == current) {
      history.erase(it);
      // The erase has made `it` invalid, so the loop must end here; one removal is enough while
      // the list holds no duplicates.
      break;
    }
  }
  history.insert(history.begin(), current);
}

// ---- About box -----------------------------------------------------------------------------------

std::string AboutText(std::string_view description, int32_t uses, std::string_view userName) {
  return "Version" + std::string(25, ' ') + Trim(description) + " b" + kCrLf + "No of uses" +
         std::string(20, ' ') + Format(uses, "0000") + kCrLf + std::string(userName) + kCrLf;
}

// Starting from 0, successive clicks give red, blue, green and white, then red again. The colour
// is chosen before the counter is reset, so the fourth click still gets white.
int32_t CopyrightClickColour(int& counter) {
  ++counter;
  int32_t colour = 0;
  switch (counter) {
    case 1: colour = Rgb(255, 0, 0); break;
    case 2: colour = Rgb(0, 0, 255); break;
    case 3: colour = Rgb(0, 255, 0); break;
    default: colour = Rgb(255, 255, 255); break;
  }
  if (counter > 3) counter = 0;
  return colour;
}

}  // namespace vyro::info
