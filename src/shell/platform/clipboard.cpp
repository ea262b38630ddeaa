/*
 * Puts program text on the system clipboard, converted by displayText as the window shows it.
 */
#include "shell/platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "shell/displaytext.h"

namespace velmora {

void setClipboardText(std::string_view text) {
    QGuiApplication::clipboard()->setText(displayText(text));
}

}  // namespace velmora
