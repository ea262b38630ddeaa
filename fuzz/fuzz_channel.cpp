// The --toggle channel's messages from any bytes, as a client or a server
// could send them, cut at any point: the server runs exactly the complete
// "toggle" lines before the first other line, keeps no more than one short
// partial line, and the client takes nothing but "done\n" for the reply.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzzing.h"
#include "shell/channelmessages.h"

using namespace velmora;

namespace {

// The server's reading of data delivered in two parts, as two reads may give it.
void checkRequests(std::string_view data, std::size_t cut) {
    std::string pending(data.substr(0, cut));
    std::size_t toggles = 0;
    bool refused = false;
    for (const std::string_view more : {std::string_view(), data.substr(cut)}) {
        pending.append(more);
        const RequestScan scan = scanRequests(pending);
        FUZZ_CHECK(scan.consumed <= pending.size());
        FUZZ_CHECK(scan.consumed == scan.toggles * kToggleRequest.size());
        toggles += scan.toggles;
        const std::string_view rest = std::string_view(pending).substr(scan.consumed);
        if (!scan.refuse) {
            FUZZ_CHECK(rest.find('\n') == std::string_view::npos);
            FUZZ_CHECK(rest.size() < kToggleRequest.size());
        }
        pending.erase(0, scan.consumed);
        if (scan.refuse) {
            refused = true;
            break;
        }
    }
    // The same as one pass over the whole: leading whole requests only.
    std::size_t expected = 0;
    while (data.substr(expected * kToggleRequest.size()).starts_with(kToggleRequest)) {
        ++expected;
    }
    FUZZ_CHECK(toggles == expected);
    if (!refused) {
        FUZZ_CHECK(data.size() - expected * kToggleRequest.size() < kToggleRequest.size());
    }
}

void checkReply(std::string_view data) {
    const ReplyState state = readReply(data);
    FUZZ_CHECK((state == ReplyState::kDone) == (data == kToggleReply));
    if (state == ReplyState::kIncomplete) {
        FUZZ_CHECK(data.size() < kToggleReply.size() && kToggleReply.starts_with(data));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    checkRequests(data, size == 0 ? 0 : bytes[0] % (size + 1));
    checkReply(data);
    return 0;
}
