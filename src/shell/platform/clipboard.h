#pragma once
// The system clipboard.

#include <string_view>

namespace velmora {

// Replaces the clipboard's contents with text (the program's bytes, decoded as
// the window shows them), offered as plain text.
void setClipboardText(std::string_view text);

}  // namespace velmora
