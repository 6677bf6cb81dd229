#pragma once

// The clipboard's text as the game reads it: CF_UNICODETEXT (the ANSI text
// would follow the system's code page), converted to GBK, every LF preceded
// by a CR. A clipboard another program holds open is tried again for a
// bounded time, the program's events handled meanwhile.

#include <windows.h>

#include <functional>
#include <string>

namespace kalvenor {

// `owner`: the window that opens the clipboard; `waitWithEvents(ms)` waits a
// slice, handling events, and says whether to go on trying.
std::string readClipboardGbk(HWND owner, const std::function<bool(int ms)>& waitWithEvents);

}  // namespace kalvenor
