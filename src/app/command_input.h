#pragma once

// What the command-line tools share: reading the step list from a file or
// standard input, and naming its encoding.

#include <optional>
#include <string>
#include <string_view>

#include "app/replay_session.h"

namespace kalvenor {

// "utf-8" (also "utf8", "UTF-8") or "gbk" ("GBK"); nothing for other names.
std::optional<ScriptEncoding> encodingNamed(std::string_view name);

// The bytes of FILE, or of standard input when FILE is "-"; an error message
// when they cannot be read.
std::optional<std::string> readInput(const std::string& file, std::string& bytes);

}  // namespace kalvenor
