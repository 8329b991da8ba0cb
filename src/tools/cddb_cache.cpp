/*
 * Keeps disc entries as one file per disc id in a folder under the program folder, with a text
 * index beside them. Every entry path comes from DiscFilePath, so testing, reading and writing all
 * stop at an id that IsValidDiscId refuses. Reading gives decoded text with uniform line ends;
 * writing appends an index line first and then replaces the entry file.
 */
#include "tools/cddb_cache.h"

#include "base/folders.h"
#include "base/text_encoding.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <fstream>
#include <sstream>

#include "tools/cddb_reply.h"

namespace vyro::cddb {
namespace {

// An empty file gives an empty string, while nullopt means that the file could not be opened.
std::optional<std::string> readWhole(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

std::filesystem::path CacheFolder() { return ProgramFolder() / "CDDB"; }

std::optional<std::filesystem::path> DiscFilePath(std::string_view id) {
  if (!IsValidDiscId(id)) return std::nullopt;
  return CacheFolder() / std::string(id);
}

bool IsCachedEntry(std::string_view id) {
  auto path = DiscFilePath(id);
  if (!path) return false;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*path, ec)) return false;
  auto text = readWhole(*path);
  // A file without the text DTITLE does not count as cached, even though it exists.
  return text && text->find("DTITLE") != std::string::npos;
}

std::string ReadDiscFile(std::string_view id) {
  auto path = DiscFilePath(id);
  if (!path) return {};
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*path, ec)) return {};
  auto bytes = readWhole(*path);
  if (!bytes) return {};
  // Files are UTF-8; an older file that is not is read in the old code page.
  std::string text = DecodeFileText(*bytes);
  std::string out;
  out.reserve(text.size() + 64);
  size_t at = 0;
  while (at < text.size()) {
    // A line ending in LF or CR LF comes out with CR LF, and a last line without an end gains one:
    // "A\nB" becomes "A\r\nB\r\n". An empty file stays empty.
    size_t e = text.find('\n', at);
    size_t end = e == std::string::npos ? text.size() : e;
    size_t lineEnd = end;
    if (lineEnd > at && text[lineEnd - 1] == '\r') --lineEnd;
    out.append(text, at, lineEnd - at);
    out += "\r\n";
    at = e == std::string::npos ? text.size() : e + 1;
  }
  return out;
}

std::string IndexLine(const std::string& date, const std::string& time, const std::string& id,
                      const std::string& artist, const std::string& discTitle,
                      const std::string& category) {
  return date + "," + time + "," + id + "," + artist + "," + discTitle + "," + category + "\r\n";
}

bool WriteDiscFile(const std::string& text, const std::string& id, const std::string& artist,
                   const std::string& discTitle, const std::string& category) {
  auto path = DiscFilePath(id);
  if (!path) return false;
  std::error_code ec;
  std::filesystem::create_directories(CacheFolder(), ec);

  QLocale locale = QLocale::system();
  std::string date = locale.toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
  // The long time format without its time zone ("10:15:30").
  QString timeFormat = locale.timeFormat(QLocale::LongFormat).remove(QLatin1Char('t')).trimmed();
  std::string time = locale.toString(QTime::currentTime(), timeFormat).toStdString();
  {
    std::ofstream index(CacheFolder() / "CDDB.txt", std::ios::binary | std::ios::app);
    // An index that cannot be opened is passed over; only the entry file decides the result.
    if (index) index << IndexLine(date, time, id, artist, discTitle, category);
  }

  // The new file is written beside the old one and then takes its place, so a failed write never
  // leaves half an entry behind.
  std::filesystem::path temporary = *path;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text << "\r\n";
    // Flushing pushes the buffered bytes out now, so that a full disk shows in the stream state
    // tested next.
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  // The inner block has closed the stream by now, as Windows may refuse to rename an open file.
  std::filesystem::rename(temporary, *path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace vyro::cddb
