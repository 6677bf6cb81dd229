#pragma once

#include <string>
#include <string_view>

namespace kalvenor {

// Conversion between the game's internal UTF-8 texts and the GBK bytes in
// which step scripts travel. Characters GBK cannot hold become "?".
std::string gbkToUtf8(std::string_view gbk);
std::string utf8ToGbk(std::string_view utf8, bool* lossy = nullptr);

}  // namespace kalvenor
