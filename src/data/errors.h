#pragma once
// The errors that end a load or a handler. Their messages are shown to the user
// as they stand (the error box adds the final full stop).

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

// Base of every error whose message is meant for the user. The message is
// kept whole: a field quoted in it may hold NUL bytes, where what() stops.
class AppError : public std::runtime_error {
  public:
    explicit AppError(std::string message)
        : std::runtime_error(message), message_(std::move(message)) {}
    const std::string& message() const { return message_; }

  private:
    std::string message_;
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

// "'TEXT' is not a valid integer value", TEXT byte for byte.
ConvertError notInteger(std::string_view text);

}  // namespace velmora
