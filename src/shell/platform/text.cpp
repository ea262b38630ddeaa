/*
 * Turns raw bytes into display text: pure ASCII as it is, otherwise UTF-8, falling back to
 * Windows-1252 when the bytes are not valid UTF-8; bytetext goes back through QString's UTF-8
 * conversion.
 */
#include "shell/platform/text.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>

namespace velmora {

namespace {

// Windows-1252 bytes 0x80..0x9F; the five undefined ones map to themselves.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString cp1252(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Only bytes 0x80..0x9F go through the table; every other byte is its own code point, as
        // in Latin-1.
        out.append(QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t{b}));
    }
    return out;
}

}  // namespace

QString displaytext(std::string_view bytes) {
    // A byte of 0x80 or more reads as a negative char.
    const bool ascii = std::ranges::all_of(bytes, [](char c) { return c >= 0; });
    if (ascii) {
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // Any malformed sequence sends the whole text to cp1252.
    return utf8.hasError() ? cp1252(bytes) : text;
}

std::string bytetext(const QString& text) {
    return text.toStdString();
}

}  // namespace velmora
