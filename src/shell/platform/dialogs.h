#pragma once
// The modal boxes of the window, behind one interface so tests can answer them.
// Texts are the program's 8-bit texts; the title is the application title.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace velmora {

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // A notice or refusal: the text, an "OK" button, no icon.
    virtual void message(std::string_view text) = 0;
    // A question with "&Yes" and "&No"; Yes is the default, Escape answers No.
    // True for Yes.
    virtual bool ask(std::string_view text) = 0;
    // An input box with an empty field of at most 255 characters; the typed text
    // on OK, nothing on Cancel.
    virtual std::optional<std::string> input(std::string_view caption, std::string_view prompt) = 0;
    // The error box: the text with an error icon.
    virtual void error(std::string_view text) = 0;
    // The desktop's folder chooser, opened at the folder start; the chosen
    // folder (no final separator), or nothing on Cancel.
    virtual std::optional<std::string> folder(std::string_view caption, std::string_view start) = 0;
};

// The boxes as Qt shows them, parented to a window when one is given.
class QtDialogs final : public Dialogs {
  public:
    explicit QtDialogs(std::string title, QWidget* parent = nullptr);
    void setParentWindow(QWidget* parent) { parent_ = parent; }
    void message(std::string_view text) override;
    bool ask(std::string_view text) override;
    std::optional<std::string> input(std::string_view caption, std::string_view prompt) override;
    void error(std::string_view text) override;
    std::optional<std::string> folder(std::string_view caption, std::string_view start) override;

  private:
    std::string title_;
    QWidget* parent_;
};

}  // namespace velmora
