#pragma once
// The clipboard's text, as edit fields copy to it and paste from it: the display's clipboard when
// there is one (other programs see it and fill it), else one kept by the layer for the program.
// Text is UTF-8; bytes that are not are read as Windows-1252 characters when stored.

#include <string>
#include <string_view>

namespace platform {

std::string clipboardText();
// False outside init/shutdown.
bool setClipboardText(std::string_view text);

}  // namespace platform
