#include "shell/platform/application.h"

#include <QApplication>
#include <QDialog>
#include <QWindow>

namespace velmora {
namespace {

// A modal dialog waits in its own event loop for the user's answer; hidden as
// a widget, it would end that loop and answer for the user. Its window is
// hidden and shown instead, which leaves the loop, and the modality, running.
bool waitingDialog(const QWidget* window) {
    return qobject_cast<const QDialog*>(window) != nullptr &&
           window->testAttribute(Qt::WA_ShowModal) && window->windowHandle() != nullptr;
}

}  // namespace

Application::Application() : activations_(std::make_unique<QObject>()) {
    if (qApp == nullptr) {
        return;
    }
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, activations_.get(),
                     [this](QWindow* focus) {
                         // Only our widgets' windows count: a window of another
                         // kind, or none, leaves the last one remembered.
                         for (QWidget* window : QApplication::topLevelWidgets()) {
                             if (focus != nullptr && window->windowHandle() == focus) {
                                 lastActive_ = window;
                             }
                         }
                     });
}

Application::~Application() = default;

void Application::minimise() {
    if (minimised_) {
        return;
    }
    minimised_ = true;
    focus_ = QApplication::focusWidget();
    windows_.clear();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            windows_.append(window);
        }
    }
    // The hook first: a tray takes the windows straight from shown to hidden,
    // sparing the window manager an iconify racing the withdrawal.
    if (onMinimise_) {
        onMinimise_();
    }
    for (const auto& window : windows_) {
        if (window && window->isVisible()) {
            window->showMinimized();
        }
    }
}

void Application::restore() {
    if (!minimised_) {
        return;
    }
    minimised_ = false;
    for (const auto& window : windows_) {
        if (window && stashed_.contains(window)) {
            if (waitingDialog(window)) {
                window->windowHandle()->show();
            }
        } else if (window) {
            // Shown first in whatever state it has, then made normal: Qt maps a
            // hidden minimised window with the "iconic" hint when told showNormal.
            window->show();
            window->showNormal();
        }
    }
    stashed_.clear();
    if (focus_) {
        focus_->activateWindow();
        focus_->setFocus();
    } else if (lastActive_) {
        lastActive_->activateWindow();
    }
    if (onRestore_) {
        onRestore_();
    }
}

void Application::bringToFront() {
    QWidget* window = lastActive_;
    if (window == nullptr) {
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows) {
            if (w->isVisible()) {
                window = w;
                break;
            }
        }
    }
    if (window != nullptr && window->isVisible() && window->isEnabled()) {
        window->raise();
        window->activateWindow();
    }
}

// Qt's focus window, not QApplication::activeWindow(): a window hidden and shown
// again within Qt's focus-out delay (about 0.4 s) has the focus again while
// QApplication still names no active window, and the hot key would only ever
// bring the window to the front.
bool Application::active() const {
    return QGuiApplication::focusWindow() != nullptr;
}

void Application::hideTaskButton() {
    for (const auto& window : windows_) {
        if (window && waitingDialog(window)) {
            window->windowHandle()->hide();
            stashed_.append(window);
        } else if (window) {
            window->hide();
        }
    }
}

void Application::showTaskButton() {
    for (const auto& window : windows_) {
        if (window && stashed_.contains(window) && !window->isVisible()) {
            if (waitingDialog(window)) {
                minimised_ ? window->windowHandle()->showMinimized()
                           : window->windowHandle()->show();
            }
        } else if (window && !window->isVisible()) {
            minimised_ ? window->showMinimized() : window->show();
        }
    }
    stashed_.clear();
}

}  // namespace velmora
