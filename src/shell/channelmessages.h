#pragma once
// The messages of the --toggle channel, read from what a socket has given so
// far (standard library only): a request is the line "toggle\n", its reply
// the line "done\n". Anything else is refused.

#include <cstddef>
#include <string_view>

namespace velmora {

inline constexpr std::string_view kToggleRequest = "toggle\n";
inline constexpr std::string_view kToggleReply = "done\n";

// What the server makes of the bytes a client sent so far.
struct RequestScan {
    std::size_t toggles = 0;   // complete "toggle" requests, each to be run and answered
    std::size_t consumed = 0;  // bytes of whole lines read; the rest waits for more
    bool refuse = false;       // a line that is no request, or a line too long to be one
};

// Reads the whole lines of pending from the start; stops at the first line
// that is not a request.
RequestScan scanRequests(std::string_view pending);

enum class ReplyState {
    kIncomplete,  // no line end yet, and not too long to be the reply
    kDone,        // the reply
    kRefused,     // anything else: another line, or too many bytes
};

// Reads the reply from the bytes the server sent so far.
ReplyState readReply(std::string_view received);

}  // namespace velmora
