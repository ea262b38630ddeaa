#pragma once
// The main window's size and maximised state, kept in [Options] as
// "WindowSize" (WIDTHxHEIGHT of the window when not maximised) and
// "WindowMaximized". A file gets them only once the user has resized the
// window, so a file that never saw a resize stays as it was.

#include <QSize>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace velmora {

class IniStore;

// "WIDTHxHEIGHT" in decimal digits; anything else is no size.
std::optional<QSize> parseWindowSize(std::string_view text);
std::string windowSizeText(QSize size);
// The size to open at: the design size for no size or one smaller than the
// design, otherwise the saved size cut to the screen's room.
QSize fittedWindowSize(std::optional<QSize> saved, QSize design, QSize screen);

class WindowSize {
  public:
    explicit WindowSize(QWidget& window);

    // Sizes the window (not yet shown) as the file says.
    void load(const IniStore& ini);
    // Writes both keys when the file had them or the window's size or state
    // changed since the load.
    void save(IniStore& ini) const;

  private:
    QSize normalSize() const;
    bool maximised() const;

    QWidget& window_;
    bool stored_ = false;
    QSize loadedSize_;
    bool loadedMaximised_ = false;
};

}  // namespace velmora
