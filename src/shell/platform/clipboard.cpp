#include "shell/platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "shell/platform/text.h"

namespace velmora {

void setclipboard(std::string_view text) {
    QGuiApplication::clipboard()->setText(displaytext(text));
}

}  // namespace velmora
