#pragma once
// The program keeps texts as 8-bit bytes; the window shows them decoded.

#include <QString>
#include <string>
#include <string_view>

namespace velmora {

// The bytes as UTF-8 when they are valid UTF-8, otherwise as Windows-1252.
QString displayText(std::string_view bytes);

// A text the user typed, as the program's bytes (UTF-8).
std::string byteText(const QString& text);

}  // namespace velmora
