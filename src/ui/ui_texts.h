#pragma once

// Every text the window shows, in one place.

#include <string_view>

#include "platform/toolkit.h"

namespace kalvenor::texts {

inline constexpr std::string_view kProgramTitle = "Kalvenor 2.1 - 数字角力游戏";
inline constexpr std::string_view kTrayTip = "Kalvenor - 智力游戏";
inline constexpr SettingName kFirstRunMark{"Brisquel\\Kalvenor", "第一次启动"};
inline constexpr std::string_view kFirstRunDone = "假";

// Seven paragraphs joined by CR LF CR LF; 762 bytes in GBK.
extern const std::string_view kRulesText;
// Four paragraphs joined by CR LF CR LF.
extern const std::string_view kAboutText;

// The release page that "发布页..." opens, and the project page that the about
// text names as the way to reach the author; both set by the build.
extern const std::string_view kReleasePage;
extern const std::string_view kProjectPage;

// "提示" and "自动完成": asking the solver for a winning line.
inline constexpr std::string_view kSearchingTitle = "正在寻找取胜的走法，请稍候……";
// The title while a hint shows: kHintLead + first + kHintJoin + second + kHintTail.
inline constexpr std::string_view kHintLead = "提示：";
inline constexpr std::string_view kHintJoin = " 与 ";
inline constexpr std::string_view kHintTail = " 对调";
inline constexpr std::string_view kNoWinLeft = "很遗憾，当前局面已经无法消去全部方格了。";
inline constexpr std::string_view kNoLineInTime =
    "在限定的时间内没有找到取胜的走法。您可以稍后再试一次，或者继续自己走。";
inline constexpr std::string_view kSelectedCannotWin =
    "从您选定的方格出发已经无法取胜，下面提示的是从另一个方格出发的走法。";
inline constexpr std::string_view kSelectedNotFound =
    "在限定的时间内没有找到从您选定的方格出发的取胜走法，下面提示的是从另一个方格出发的走法。";
inline constexpr std::string_view kMoveUnderWay = "这一步还没有走完，请稍后再试！";
inline constexpr std::string_view kHintDuringDemo = "当前正在演示中，请先终止演示再请求提示！";

}  // namespace kalvenor::texts
