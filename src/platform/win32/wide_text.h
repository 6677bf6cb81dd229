#pragma once

// The game's UTF-8 texts and the wide (UTF-16) texts of the Windows API.
// Every text crosses here on its way in or out of a window.

#include <string>
#include <string_view>

namespace kalvenor {

std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);

// A line break of the game (CR LF, or a lone CR or LF) as the edit box and
// the message box want it: CR LF.
std::wstring withCrLf(std::wstring_view text);

}  // namespace kalvenor
