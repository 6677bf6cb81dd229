#pragma once

// The replay tool's two ways of writing its records: one JSON object per
// line for programs, plain lines for people.

#include <string>

#include "app/replay_session.h"

namespace kalvenor {

// What one click did: "select", "same", "refuse", "swap", "clear 92",
// "final", "dropped" or "abandoned".
std::string clickName(ClickOutcome outcome);

// The record as one line of JSON (UTF-8, no line end). Bytes that are not
// UTF-8 come out as U+FFFD.
std::string jsonLine(const ReplayRecord& record);

// The record for people: a script line as its number, its text and what
// happened; a settlement as the game shows its message. Each line ends with
// "\n"; the end record says nothing here.
std::string textLines(const ReplayRecord& record);

}  // namespace kalvenor
