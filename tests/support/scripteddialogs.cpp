/*
 * Each dialog call appends one Shown entry and, where it must answer, pops the front of its own
 * queue; an empty queue answers Yes for ask, an empty string for input and Cancel for folder.
 */
#include "support/scripteddialogs.h"

namespace velmora::test {

void ScriptedDialogs::message(std::string_view text) {
    shown.push_back({Kind::Message, std::string(text)});
}

bool ScriptedDialogs::ask(std::string_view text) {
    shown.push_back({Kind::Question, std::string(text)});
    if (answers.empty()) {
        return true;
    }
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedDialogs::input(std::string_view caption, std::string_view) {
    // An empty queue gives an empty string, as if OK were pressed on a blank field; only a queued
    // nullopt means Cancel.
    shown.push_back({Kind::Input, std::string(caption)});
    if (inputs.empty()) {
        return std::string();
    }
    auto answer = inputs.front();
    inputs.pop_front();
    return answer;
}

void ScriptedDialogs::error(std::string_view text) {
    shown.push_back({Kind::Error, std::string(text)});
}

std::optional<std::string> ScriptedDialogs::folder(std::string_view, std::string_view start) {
    // The start folder is recorded, not the caption.
    shown.push_back({Kind::Folder, std::string(start)});
    if (folders.empty()) {
        return std::nullopt;
    }
    auto answer = folders.front();
    folders.pop_front();
    return answer;
}

std::vector<std::string> ScriptedDialogs::texts(Kind kind) const {
    std::vector<std::string> out;
    for (const auto& s : shown) {
        if (s.kind == kind) {
            out.push_back(s.text);
        }
    }
    return out;
}

}  // namespace velmora::test
