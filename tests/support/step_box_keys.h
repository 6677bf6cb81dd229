#pragma once

// The key the step box reacts to, as the toolkit reports it: Ctrl+B plays the
// clipboard's steps.

namespace kalvenor::testing {

inline constexpr int kKeyB = 66;
inline constexpr int kCtrl = 1;
inline constexpr int kShift = 2;
inline constexpr int kAlt = 4;

}  // namespace kalvenor::testing
