/*
 * Shows the Qt message, question, input, error and folder boxes for the Dialogs interface. Each
 * box converts the program's 8-bit texts with displayText and uses title_ as its window title.
 * Each runs modally over parent_, and the boxes that return text convert it back with byteText.
 */
#include "shell/platform/dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "shell/displaytext.h"

namespace velmora {

QtDialogs::QtDialogs(std::string title, QWidget* parent)
    : title_(std::move(title)), parent_(parent) {}

void QtDialogs::message(std::string_view text) {
    // The box is local and exec blocks, so the call returns only after the user closes it.
    QMessageBox box(QMessageBox::NoIcon, displayText(title_), displayText(text), QMessageBox::Ok,
                    parent_);
    box.exec();
}

bool QtDialogs::ask(std::string_view text) {
    QMessageBox box(QMessageBox::NoIcon, displayText(title_), displayText(text),
                    QMessageBox::NoButton, parent_);
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Closing the box by Escape or the window's close control counts as No.
    box.setEscapeButton(no);
    box.exec();
    // Only a click on Yes returns true; any other way of closing returns false.
    return box.clickedButton() == yes;
}

std::optional<std::string> QtDialogs::input(std::string_view caption, std::string_view prompt) {
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(displayText(caption));
    dialog.setLabelText(displayText(prompt));
    dialog.setInputMode(QInputDialog::TextInput);
    // The length limit applies only when the dialog's line edit is found.
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        edit->setMaxLength(255);
    }
    // A cancelled or closed dialog gives nullopt; an accepted empty field gives an empty string.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return byteText(dialog.textValue());
}

void QtDialogs::error(std::string_view text) {
    QMessageBox box(QMessageBox::Critical, displayText(title_), displayText(text), QMessageBox::Ok,
                    parent_);
    box.exec();
}

std::optional<std::string> QtDialogs::folder(std::string_view caption, std::string_view start) {
    const QString chosen =
        QFileDialog::getExistingDirectory(parent_, displayText(caption), displayText(start));
    // An empty result from the folder chooser means Cancel.
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return byteText(chosen);
}

}  // namespace velmora
