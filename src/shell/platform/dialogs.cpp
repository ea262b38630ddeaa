#include "shell/platform/dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "shell/platform/text.h"

namespace velmora {

QtDialogs::QtDialogs(std::string title, QWidget* parent)
    : title_(std::move(title)), parent_(parent) {}

void QtDialogs::message(std::string_view text) {
    QMessageBox box(QMessageBox::NoIcon, displaytext(title_), displaytext(text), QMessageBox::Ok,
                    parent_);
    box.exec();
}

bool QtDialogs::ask(std::string_view text) {
    QMessageBox box(QMessageBox::NoIcon, displaytext(title_), displaytext(text),
                    QMessageBox::NoButton, parent_);
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<std::string> QtDialogs::input(std::string_view caption, std::string_view prompt) {
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(displaytext(caption));
    dialog.setLabelText(displaytext(prompt));
    dialog.setInputMode(QInputDialog::TextInput);
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        edit->setMaxLength(255);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return bytetext(dialog.textValue());
}

void QtDialogs::error(std::string_view text) {
    QMessageBox box(QMessageBox::Critical, displaytext(title_), displaytext(text), QMessageBox::Ok,
                    parent_);
    box.exec();
}

std::optional<std::string> QtDialogs::folder(std::string_view caption, std::string_view start) {
    const QString chosen =
        QFileDialog::getExistingDirectory(parent_, displaytext(caption), displaytext(start));
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return bytetext(chosen);
}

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

}  // namespace velmora
