/*
 * Rethrows the error a nested handler kept and clears it first, so each error is raised once.
 */
#include "shell/errorguard.h"

#include <utility>

namespace velmora {

void ErrorGuard::rethrowPending() {
    if (pending_) {
        std::exception_ptr error = std::exchange(pending_, nullptr);
        std::rethrow_exception(error);
    }
}

}  // namespace velmora
