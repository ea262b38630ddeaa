#include "data/errors.h"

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
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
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
