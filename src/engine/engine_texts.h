#pragma once

#include <string_view>

namespace kalvenor::texts {

inline constexpr std::string_view kSameTile = "您已选定了该目标，请选定其他目标！(右键取消该目标)";
inline constexpr std::string_view kRefused = "两者不能对调。对调的范围是纵横方格（详细请右键查询规则）";
inline constexpr std::string_view kTargetGone = "(该结果数值对应的方格已经不存在)";
inline constexpr std::string_view kFinale = "王者归来，横扫全军";
inline constexpr std::string_view kConfirmNewGame =
    "您确定要开始新游戏吗？如果只是想结束游戏和获得最终成绩，那么可以执行【终止清算】命令";
// What stands after " 平均单耗 " when no tile was cleared.
inline constexpr std::string_view kNoAverage = "无";
// Lines after the settlement of a game in which the player asked for help,
// each after a blank line; a game played alone has none.
inline constexpr std::string_view kUsedHintNote = "（本局使用了提示）";
inline constexpr std::string_view kUsedAutoCompleteNote = "（本局使用了自动完成）";

}  // namespace kalvenor::texts
