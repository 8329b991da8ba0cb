#pragma once
#include <QString>

#include <string>
#include <string_view>

// A file name is bytes: the system takes any bytes but "/" and NUL, UTF-8 or not. Where a name has
// to travel as a QString (to a player, through a list of Qt's), it goes in a form that gives the
// same bytes back: its UTF-8 characters as themselves, and each other byte (0x80 to 0xFF) as the
// lone low surrogate U+DC00 + byte, which no valid UTF-8 text ever yields. A name that is valid
// UTF-8 is the same QString that QString::fromUtf8 makes, so nothing changes for such names.
namespace vyro {

QString NameToQString(std::string_view bytes);
// The bytes of a name carried so; any other lone surrogate becomes U+FFFD's UTF-8 as in
// QString::toUtf8.
std::string QStringToName(const QString& name);
// A name as the user reads it: its bytes that are no UTF-8 character as U+FFFD.
QString NameForDisplay(std::string_view bytes);

}  // namespace vyro
