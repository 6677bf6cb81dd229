#pragma once

// Every text the window shows, in one place.

#include <string_view>

namespace kalvenor::texts {

inline constexpr std::string_view kProgramTitle = "Kalvenor 2.1 - 数字角力游戏";
inline constexpr std::string_view kTrayTip = "Kalvenor - 智力游戏";
inline constexpr std::string_view kFirstRunPath = "Brisquel\\Kalvenor\\第一次启动";
inline constexpr std::string_view kFirstRunDone = "假";

// Seven paragraphs joined by CR LF CR LF; 762 bytes in GBK.
extern const std::string_view kRulesText;
// Four paragraphs joined by CR LF CR LF.
extern const std::string_view kAboutText;

// The release page that "发布页..." opens, and the project page that the about
// text names as the way to reach the author; both set by the build.
extern const std::string_view kReleasePage;
extern const std::string_view kProjectPage;

}  // namespace kalvenor::texts
