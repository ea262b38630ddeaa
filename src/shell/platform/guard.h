#pragma once
// The one entry of every handler: an error that escapes it ends the handler and
// is shown in the error box, and the event loop goes on.

#include <exception>
#include <string>
#include <string_view>

#include "data/errors.h"
#include "shell/platform/dialogs.h"

namespace velmora {

class ErrorGuard {
  public:
    explicit ErrorGuard(Dialogs& dialogs) : dialogs_(dialogs) {}

    // Runs handler. At the outermost level an AppError or std::exception is
    // shown in the error box. A handler that runs inside another one (a signal
    // raised by an assignment from code) keeps its error for rethrowpending, so
    // it never unwinds through Qt's signal machinery.
    template <class Handler>
    void run(Handler&& handler) {
        if (depth_ > 0) {
            try {
                handler();
            } catch (...) {
                if (!pending_) {
                    pending_ = std::current_exception();
                }
            }
            return;
        }
        ++depth_;
        try {
            handler();
            rethrowpending();
        } catch (const AppError& e) {
            pending_ = nullptr;
            dialogs_.error(errorBoxText(e.message()));
        } catch (const std::exception& e) {
            pending_ = nullptr;
            dialogs_.error(errorBoxText(e.what()));
        }
        --depth_;
    }

    // Rethrows the error a nested handler kept, if any. Call it right after an
    // assignment from code that may have run a handler.
    void rethrowpending();

  private:
    Dialogs& dialogs_;
    int depth_ = 0;
    std::exception_ptr pending_;
};

}  // namespace velmora
