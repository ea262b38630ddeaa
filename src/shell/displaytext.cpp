/*
 * Decodes stored bytes for display: as UTF-8 when they are valid, otherwise as Windows-1252, and
 * turns typed text back into UTF-8 bytes.
 */
#include "shell/displaytext.h"

#include <QStringDecoder>
#include <algorithm>

#include "views/encoding.h"

namespace velmora {

namespace {

QString windows1252(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes 0x80 to 0x9F come from kCp1252High, indexed from 0x80; every other byte keeps its
        // value as the code point.
        out.append(QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t{b}));
    }
    return out;
}

}  // namespace

QString displayText(std::string_view bytes) {
    const bool ascii = std::ranges::all_of(bytes, [](char c) { return c >= 0; });
    if (ascii) {
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // Any invalid sequence, such as a lone 0xE9, makes the whole text decode as Windows-1252.
    return utf8.hasError() ? windows1252(bytes) : text;
}

std::string byteText(const QString& text) {
    return text.toStdString();
}

}  // namespace velmora
