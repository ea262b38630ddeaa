#include "shell/platform/application.h"

#include <QApplication>

namespace velmora {

void Application::minimise() {
    if (minimised_) {
        return;
    }
    minimised_ = true;
    focus_ = QApplication::focusWidget();
    lastactive_ = QApplication::activeWindow();
    hidden_.clear();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            hidden_.append(window);
            window->hide();
        }
    }
    if (onminimise_) {
        onminimise_();
    }
}

void Application::restore() {
    if (!minimised_) {
        return;
    }
    minimised_ = false;
    for (const auto& window : hidden_) {
        if (window) {
            window->show();
        }
    }
    hidden_.clear();
    if (focus_) {
        focus_->activateWindow();
        focus_->setFocus();
    }
    if (onrestore_) {
        onrestore_();
    }
}

void Application::bringtofront() {
    QWidget* window = QApplication::activeWindow();
    if (window == nullptr) {
        window = lastactive_;
    }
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
        lastactive_ = window;
        window->raise();
        window->activateWindow();
    }
}

bool Application::active() const {
    return QApplication::activeWindow() != nullptr;
}

}  // namespace velmora
