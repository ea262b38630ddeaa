#pragma once
// A notification area for tests: records every call, and lets the test play
// the user's mouse actions on the icon.

#include <QMenu>
#include <memory>
#include <vector>

#include "shell/platform/traybackend.h"

namespace velmora::test {

class RecordingTrayBackend final : public TrayBackend {
  public:
    enum class Op { Add, Modify, Delete, Popup };
    struct Call {
        Op op;
        qint64 image = 0;  // the image's cache key (0 for none)
        QString tip;
        const QMenu* menu = nullptr;
        QPoint at;
    };

    // The calls go to the given log, which a test may keep beyond the backend's life.
    explicit RecordingTrayBackend(
        std::shared_ptr<std::vector<Call>> log = std::make_shared<std::vector<Call>>())
        : calls_(std::move(log)) {}

    bool available() const override { return available_; }
    void addIcon(const QIcon& image, const QString& tip) override {
        calls_->push_back({Op::Add, image.cacheKey(), tip, nullptr, {}});
    }
    void updateIcon(const QIcon& image, const QString& tip) override {
        calls_->push_back({Op::Modify, image.cacheKey(), tip, nullptr, {}});
    }
    void removeIcon() override { calls_->push_back({Op::Delete, 0, {}, nullptr, {}}); }
    QPoint cursorPosition() const override { return cursor_; }
    void showMenu(QMenu& menu, QPoint at) override {
        calls_->push_back({Op::Popup, 0, {}, &menu, at});
    }

    // The user's mouse action on the icon.
    void press(TrayClick action) const { click(action); }

    void setAvailable(bool available) { available_ = available; }
    void setCursorPosition(QPoint at) { cursor_ = at; }
    const std::vector<Call>& calls() const { return *calls_; }
    void clear() { calls_->clear(); }

  private:
    bool available_ = true;
    QPoint cursor_;
    std::shared_ptr<std::vector<Call>> calls_;
};

}  // namespace velmora::test
