/*
 * Checks a client's bytes line by line against the one request, and checks the server's bytes
 * against the one reply, deciding on each call whether to wait, accept or refuse.
 */
#include "shell/channelmessages.h"

namespace velmora {

RequestScan scanRequests(std::string_view pending) {
    RequestScan scan;
    for (;;) {
        const std::string_view rest = pending.substr(scan.consumed);
        const auto end = rest.find('\n');
        if (end == std::string_view::npos) {
            // "togg" waits for more bytes, but 7 bytes or more with no line end are refused.
            scan.refuse = rest.size() >= kToggleRequest.size();  // no request is that long
            return scan;
        }
        if (rest.substr(0, end + 1) != kToggleRequest) {
            scan.refuse = true;
            return scan;
        }
        ++scan.toggles;
        scan.consumed += end + 1;
    }
}

ReplyState readReply(std::string_view received) {
    if (received == kToggleReply) {
        return ReplyState::kDone;
    }
    // "do" is incomplete; "done\nx" and "dx" are refused.
    if (received.size() < kToggleReply.size() && kToggleReply.starts_with(received)) {
        return ReplyState::kIncomplete;
    }
    return ReplyState::kRefused;
}

}  // namespace velmora
