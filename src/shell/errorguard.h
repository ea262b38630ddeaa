#pragma once
// The one entry of every handler: an error that escapes it ends the handler and
// is shown in the error box, and the event loop goes on.

#include <QObject>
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
    // raised by an assignment from code) keeps its error for rethrowPending, so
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
            rethrowPending();
        } catch (const AppError& e) {
            pending_ = nullptr;
            dialogs_.error(errorBoxText(e));
        } catch (const std::exception& e) {
            pending_ = nullptr;
            dialogs_.error(errorBoxText(e.what()));
        }
        --depth_;
    }

    // Rethrows the error a nested handler kept, if any. Call it right after an
    // assignment from code that may have run a handler.
    void rethrowPending();

    // An assignment from code (a check box set, a spin box's value): runs it,
    // then rethrows what a handler it ran raised, so the caller stops there as
    // it would had it called the handler itself.
    template <class Assignment>
    void assign(Assignment&& assignment) {
        assignment();
        rethrowPending();
    }

  private:
    Dialogs& dialogs_;
    int depth_ = 0;
    std::exception_ptr pending_;
};

// Connects a signal to a handler of receiver that runs through the guard, as
// every control event's handler does; the signal's arguments are dropped.
template <class Sender, class Signal, class Receiver>
void connectGuarded(ErrorGuard& guard, Sender* sender, Signal signal, Receiver* receiver,
                    void (Receiver::*handler)()) {
    QObject::connect(sender, signal, receiver,
                     [&guard, receiver, handler] { guard.run([&] { (receiver->*handler)(); }); });
}

}  // namespace velmora
