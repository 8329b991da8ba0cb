/*
 * Carries file names through QString without losing bytes that are not UTF-8. NameToQString and
 * QStringToName are a pair that must agree on the escape: byte 0xE9 alone travels as U+DCE9 and
 * comes back as 0xE9. NameForDisplay is one-way.
 */
#include "base/file_names.h"

#include "base/text_encoding.h"

namespace vyro {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // + a byte from 0x80 to 0xFF

}  // namespace

QString NameToQString(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
  QString out;
  out.reserve(qsizetype(bytes.size()));
  for (size_t i = 0; i < bytes.size();) {
    char32_t cp = 0;
    const size_t n = Utf8CharAt(bytes, i, cp);
    if (n == 0) {
      out += QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[i])));
      ++i;
      continue;
    }
    out += QString::fromUcs4(&cp, 1);
    i += n;
  }
  return out;
}

std::string QStringToName(const QString& name) {
  std::string out;
  out.reserve(size_t(name.size()));
  const qsizetype size = name.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t u = name.at(i).unicode();
    // Whole pairs must be tested before escapes: U+1F480 is D83D DC80, and its second half alone
    // would read as the escaped byte 0x80.
    if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(name.at(i + 1).unicode())) {
      AppendUtf8(out, QChar::surrogateToUcs4(u, name.at(i + 1).unicode()));
      ++i;
    } else if (u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF) {
      out += static_cast<char>(u - kEscapeBase);
    } else if (QChar::isSurrogate(u)) {
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

QString NameForDisplay(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

}  // namespace vyro
