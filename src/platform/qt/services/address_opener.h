#pragma once

#include <string_view>

namespace kalvenor {

// Opens a web address with the desktop's handler, without a shell and without
// waiting. Failure is silent.
void openAddressWithDesktop(std::string_view url);

// True for a well-formed http or https address, the only kind opened.
bool isWebAddress(std::string_view url);

}  // namespace kalvenor
