/*
 * Builds error-box text, and rethrows the error a nested handler kept.
 */
#include "shell/platform/guard.h"

#include <utility>

namespace velmora {

std::string errortext(std::string_view message) {
    std::string text(message);
    // A last byte above '.' gets a period: "Not found" becomes "Not found.", while "Done." stays.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
}

void ErrorGuard::rethrowpending() {
    if (pending_) {
        // Cleared before the throw, so a second call rethrows nothing.
        std::exception_ptr error = std::exchange(pending_, nullptr);
        std::rethrow_exception(error);
    }
}

}  // namespace velmora
