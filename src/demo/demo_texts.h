#pragma once

// Every text the demonstrations show, in one place.

#include <string>
#include <string_view>

namespace kalvenor::texts {

inline constexpr std::string_view kDemoAlreadyRunning = "当前正在演示中，请先终止当前演示再开始新的演示！";

// Ctrl+B on a clipboard with no line that names two tiles: the game on the
// board stays as it is.
inline constexpr std::string_view kClipboardHoldsNoSteps =
    "剪贴板中没有可以演示的步骤（每行一步，两个方格的数字以逗号隔开，如 1,91）。";

// A prompt about a line that cannot be played reads
//   kPromptLead + line number + (kPromptOutOfRange | kPromptMissingTile)
//   + the line as written + kPromptQuestion.
inline constexpr std::string_view kPromptLead = "第 ";
inline constexpr std::string_view kPromptOutOfRange = " 步出错(数字超出范围，最小值 1；最大值 100)：";
inline constexpr std::string_view kPromptMissingTile = " 步出错(数字不存在)：";
inline constexpr std::string_view kPromptQuestion = "\r\n\r\n请问是否继续自动演示？(继续则忽略此步)";

// The control window's buttons: stop, pause/continue (two captions), exit.
inline constexpr std::string_view kStopDemo = "终止演示";
inline constexpr std::string_view kPauseDemo = "暂停演示";
inline constexpr std::string_view kContinueDemo = "继续演示";
inline constexpr std::string_view kExitProgram = "退出程序";

// "演示我的步骤...": how to replay one's own steps, then a PS paragraph that
// names the project page between its lead and its tail.
inline constexpr std::string_view kMyStepsHowTo =
    "请先复制类似这样格式的文本到剪辑板：\r\n\r\n1,91\r\n91,11\r\n91,12\r\n91,13\r\n\r\n"
    "然后再到步骤编辑框中按下 Ctrl + B 组合键，就可以演示您自定义的走法了";
inline constexpr std::string_view kMyStepsParagraphBreak = "\r\n\r\n";
inline constexpr std::string_view kMyStepsPsLead = "PS：如果您的步骤也能消去全部方格，欢迎通过项目主页 ";
inline constexpr std::string_view kMyStepsPsTail = " 把步骤发给我们（愿意的话，再附上您希望署上的名字），"
                                                   "我们会把它收进以后版本的成功走法，供其他玩家观摩。";

// The whole help message, with the project page that the build sets.
std::string myStepsHelpText();

}  // namespace kalvenor::texts
