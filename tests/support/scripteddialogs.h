#pragma once
// Dialogs for tests: every box is recorded and answered from queues.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/platform/dialogs.h"

namespace velmora::test {

// Records every box and answers from queues (Yes and OK when a queue is empty).
class ScriptedDialogs final : public Dialogs {
  public:
    enum class Kind { Message, Question, Input, Error, Folder };
    struct Shown {
        Kind kind;
        // The message, question, error, the input's caption, or the folder
        // the chooser opened at.
        std::string text;
    };

    void message(std::string_view text) override;
    bool ask(std::string_view text) override;
    std::optional<std::string> input(std::string_view caption, std::string_view prompt) override;
    void error(std::string_view text) override;
    std::optional<std::string> folder(std::string_view caption, std::string_view start) override;

    std::vector<Shown> shown;
    std::deque<bool> answers;                        // for ask
    std::deque<std::optional<std::string>> inputs;   // for input; nothing = Cancel
    std::deque<std::optional<std::string>> folders;  // for folder; nothing (or none left) = Cancel

    // The texts shown of one kind, in order.
    std::vector<std::string> texts(Kind kind) const;
};

}  // namespace velmora::test
