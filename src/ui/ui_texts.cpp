#include "ui/ui_texts.h"

// The two addresses come from the build (CMake sets them on the game library).
#ifndef KALVENOR_RELEASE_PAGE
#error "KALVENOR_RELEASE_PAGE must be defined by the build"
#endif
#ifndef KALVENOR_PROJECT_PAGE
#error "KALVENOR_PROJECT_PAGE must be defined by the build"
#endif

namespace kalvenor::texts {

const std::string_view kReleasePage = KALVENOR_RELEASE_PAGE;
const std::string_view kProjectPage = KALVENOR_PROJECT_PAGE;

// One paragraph a line; blank lines between them.
const std::string_view kRulesText =
    "以纵横的方式，将任意两个数字方格对调（分别点击两个方格），并相加其数值，如有超过一百的，再减去一百，得最"
    "后结果，并据此隐匿去结果数值对应的方格。"
    "\r\n\r\n"
    "游戏不限时间，直到将全部方格全部消去或用户自己选择终止，游戏才算结束。"
    "\r\n\r\n"
    "总共有 100 个方格，以消掉全部为最终的获胜！"
    "\r\n\r\n"
    "为了避免懒惰型的“一百溜”作弊行为（就是一直用 100 跟其他匹配），故限定每间隔 2 次以上 100 "
    "以外数的对调之后，100 才允许被参与对调一次。"
    "\r\n\r\n"
    "消掉全部的最后对弈：台面上只剩下两个可以对调的方格，并且此两格的相加等于一百，如此才可以两个同时消散，力"
    "捧全球冠军之杯！"
    "\r\n\r\n"
    "游戏以方格多寡和所用时间而分优劣，方格越少以及使用的时间越短代表成绩越高。"
    "\r\n\r\n"
    "游戏方法：右键点击菜单项“新游戏”可以开始新的一局，然后点击任意格可以正式开始游戏并计时，右键点击菜单项“"
    "终止清算”可以结束游戏并计算您的当前游戏成绩！";

// Who made the game, what it grows from, where it is released and how to
// reach its author. Built from literals, so it is complete at compile time.
const std::string_view kAboutText =
    "本游戏是作者独立完成的作品，从游戏的创意、玩法设计到程序代码，全部出自作者本人之手。"
    "\r\n\r\n"
    "游戏建立在作者自创的一套通用数字模型之上。在这个模型上，几乎任何合适的创意都可以发展成一款新的游戏，"
    "所以今后还可能推出更多这样的游戏；此前，作者已经发布过一款基于同一模型的小型娱乐程序。"
    "\r\n\r\n"
    "发布页：" KALVENOR_RELEASE_PAGE "\r\n\r\n"
    "联系作者：请通过项目主页 " KALVENOR_PROJECT_PAGE " 留言。";

}  // namespace kalvenor::texts
