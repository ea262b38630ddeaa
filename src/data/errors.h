#pragma once
// The errors that end a load or a handler. Their messages are shown to the user
// as they stand (the error box adds the final full stop).

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

// Where in a database file an error lies: the file as the user named it
// (the database folder as typed, then the file name), the line (every line
// counted from 1) and the field (from 1). Line 0: the file as a whole.
struct ErrorPlace {
    std::string file;
    std::size_t line = 0;
    std::size_t field = 0;

    bool operator==(const ErrorPlace&) const = default;
};

// Base of every error whose message is meant for the user. The message is
// kept whole: a field quoted in it may hold NUL bytes, where what() stops.
class AppError : public std::runtime_error {
  public:
    explicit AppError(std::string message)
        : std::runtime_error(message), message_(std::move(message)) {}
    const std::string& message() const { return message_; }
    // Where the error lies; an empty file when it is in no database file.
    const ErrorPlace& place() const { return place_; }
    // The reader sets the line and the field, the load the file.
    void setLine(std::size_t line, std::size_t field) {
        place_.line = line;
        place_.field = field;
    }
    void setFile(std::string file) { place_.file = std::move(file); }

  private:
    std::string message_;
    ErrorPlace place_;
};

// A failed open, read or close of a database file.
class FileError : public AppError {
  public:
    using AppError::AppError;
};

// A field or setting text that is not a valid integer (or boolean).
class ConvertError : public AppError {
  public:
    using AppError::AppError;
};

// The file error for an errno value: "File not found", "Invalid filename",
// "Too many open files", "File access denied" or "I/O error N".
FileError fileError(int err);

// The error box's text: the message, plus "." when its last character's code
// is above that of ".".
std::string errorBoxText(std::string_view message);

// The error box's text of an error: errorBoxText of its message, then, when it
// has a place, an empty line and "In FILE, line L, field F." ("In FILE." for
// the file as a whole).
std::string errorBoxText(const AppError& error);

// The place of an error as compilers give it, so editors can jump to it:
// "FILE:LINE:FIELD: " ("FILE: " for the file as a whole), every "\" of FILE
// read as "/". Empty when the error has no place.
std::string placePrefix(const ErrorPlace& place);

// "'TEXT' is not a valid integer value", TEXT byte for byte.
ConvertError notInteger(std::string_view text);

}  // namespace velmora
