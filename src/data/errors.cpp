/*
 * Builds the texts the user sees for errors: the FileError for an errno value, the error box text
 * with its full stop and place line, the compiler-style place prefix, and the ConvertError for a
 * text that is not an integer.
 */
#include "data/errors.h"

#include <algorithm>
#include <cerrno>

namespace velmora {

FileError fileError(int err) {
    switch (err) {
        case ENOENT:
            return FileError("File not found");
        case ENOTDIR:
            return FileError("Invalid filename");
        case EMFILE:
        case ENFILE:
            return FileError("Too many open files");
        case EACCES:
        case EPERM:
        case EISDIR:
            return FileError("File access denied");
        default:
            return FileError("I/O error " + std::to_string(err));
    }
}

std::string errorBoxText(std::string_view message) {
    std::string text(message);
    // The cast to unsigned char makes bytes above 127 count as above '.', so a message ending in a
    // letter, digit, '?' or such a byte gains a full stop, while one ending in '.', '!' or ')'
    // does not.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
}

std::string errorBoxText(const AppError& error) {
    std::string text = errorBoxText(error.message());
    const ErrorPlace& place = error.place();
    if (place.file.empty()) {
        return text;
    }
    text += "\n\nIn ";
    text += place.file;
    if (place.line != 0) {
        text += ", line " + std::to_string(place.line) + ", field " + std::to_string(place.field);
    }
    text += '.';
    return text;
}

std::string placePrefix(const ErrorPlace& place) {
    if (place.file.empty()) {
        return "";
    }
    std::string prefix = place.file;
    // Only this prefix turns backslashes into slashes; errorBoxText shows the file as typed.
    std::replace(prefix.begin(), prefix.end(), '\\', '/');
    if (place.line != 0) {
        prefix += ':' + std::to_string(place.line) + ':' + std::to_string(place.field);
    }
    prefix += ": ";
    return prefix;
}

ConvertError notInteger(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 32);
    message += '\'';
    message += text;
    message += "' is not a valid integer value";
    return ConvertError(message);
}

}  // namespace velmora
