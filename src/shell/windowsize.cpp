/*
 * Reads and writes the main window's normal size and maximised flag as two ini values. load fits
 * the saved size between the window's minimum size hint and the screen's available room, then
 * records what the window ended up with. save writes both values when load found either key, or
 * when the window now differs from that record.
 */
#include "shell/windowsize.h"

#include <QScreen>
#include <QWidget>
#include <charconv>

#include "shell/inistore.h"
#include "shell/settingtext.h"

namespace velmora {

namespace {

constexpr std::string_view kSection = "Options";
constexpr std::string_view kSizeKey = "WindowSize";
constexpr std::string_view kMaximisedKey = "WindowMaximized";
// No screen is this wide or high; a larger number is a broken file.
constexpr int kLargestSide = 100000;

// from_chars accepts a leading minus for int, so it is refused here; trailing text, overflow and
// values above kLargestSide also fail, e.g. "1024" gives 1024 but "1024px", "-5" and "200000" give
// nothing.
std::optional<int> side(std::string_view digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || digits.front() == '-' || error != std::errc() ||
        end != digits.data() + digits.size() || value > kLargestSide) {
        return std::nullopt;
    }
    return value;
}

bool storedTrue(const std::optional<std::string>& text) {
    try {
        return text && settingBool(*text);
    } catch (...) {
        return false;  // unreadable: not maximised
    }
}

}  // namespace

std::optional<QSize> parseWindowSize(std::string_view text) {
    // Splits at the first lowercase x, so "800x600" gives 800 by 600, while "800x600x2" fails on
    // its height part "600x2".
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos) {
        return std::nullopt;
    }
    const auto width = side(text.substr(0, cross));
    const auto height = side(text.substr(cross + 1));
    if (!width || !height) {
        return std::nullopt;
    }
    return QSize(*width, *height);
}

std::string windowSizeText(QSize size) {
    return std::to_string(size.width()) + 'x' + std::to_string(size.height());
}

QSize fittedWindowSize(std::optional<QSize> saved, QSize design, QSize screen) {
    // With design 400x300 and screen 1920x1040, saved 2500x800 becomes 1920x800 and saved 350x800
    // becomes 400x300; expandedTo keeps a screen smaller than the design from shrinking the window
    // below the design.
    if (!saved || saved->width() < design.width() || saved->height() < design.height()) {
        return design;
    }
    return saved->boundedTo(screen).expandedTo(design);
}

WindowSize::WindowSize(QWidget& window) : window_(window) {}

void WindowSize::load(const IniStore& ini) {
    const auto size = ini.read(kSection, kSizeKey);
    const auto maximised = ini.read(kSection, kMaximisedKey);
    stored_ = size || maximised;
    if (stored_) {
        const QScreen* screen = window_.screen();
        // With no screen there is no limit to cut the size to.
        const QSize room =
            screen ? screen->availableGeometry().size() : QSize(kLargestSide, kLargestSide);
        window_.resize(fittedWindowSize(size ? parseWindowSize(*size) : std::nullopt,
                                        window_.minimumSizeHint(), room));
        if (storedTrue(maximised)) {
            window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
        }
    }
    // Recorded after sizing, so save compares against what load produced rather than against the
    // file's text.
    loadedSize_ = normalSize();
    loadedMaximised_ = this->maximised();
}

void WindowSize::save(IniStore& ini) const {
    const QSize size = normalSize();
    const bool isMaximised = maximised();
    if (!stored_ && size == loadedSize_ && isMaximised == loadedMaximised_) {
        return;
    }
    ini.write(kSection, kSizeKey, windowSizeText(size));
    ini.write(kSection, kMaximisedKey, boolText(isMaximised));
}

// The size the window returns to when it is no longer maximised.
QSize WindowSize::normalSize() const {
    return window_.normalGeometry().size();
}

bool WindowSize::maximised() const {
    return window_.windowState().testFlag(Qt::WindowMaximized);
}

}  // namespace velmora
