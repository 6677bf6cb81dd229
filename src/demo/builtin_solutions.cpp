/*
 * Holds the built-in step lists with their captions and ties them to menu items. Solutions are
 * numbered from 1, and that number is the key throughout: it selects the script and the caption,
 * and solutionMenuItem turns it into a menu id. solutionMenuEntries builds the menu from the
 * numbers, and solutionNumber leads from a chosen item back to its number, which solutionScript
 * then accepts. All data is constant, so the functions share no changing state and may be called
 * in any order.
 */
#include "demo/builtin_solutions.h"

#include <array>
#include <cstddef>
#include <string>

namespace kalvenor {
namespace {

// Each line is one swap; the comments give the number of the first line in
// the row. Solution 1 writes single digits as they are, solutions 2 and 3
// with a leading zero, as the step box does.

// Five steps a row, numbered: kept as written.
// clang-format off
// 111 steps, tile 91 sweeps the board.
constexpr std::string_view kSolution1 =
    /*   1 */ "1,91\r\n" "91,11\r\n" "91,12\r\n" "91,13\r\n" "91,14\r\n"
    /*   6 */ "91,15\r\n" "91,16\r\n" "91,17\r\n" "91,18\r\n" "91,19\r\n"
    /*  11 */ "91,20\r\n" "91,12\r\n" "91,21\r\n" "91,22\r\n" "91,23\r\n"
    /*  16 */ "91,24\r\n" "91,25\r\n" "91,26\r\n" "91,27\r\n" "91,28\r\n"
    /*  21 */ "91,29\r\n" "91,30\r\n" "91,22\r\n" "91,31\r\n" "91,32\r\n"
    /*  26 */ "91,33\r\n" "91,34\r\n" "91,35\r\n" "91,36\r\n" "91,37\r\n"
    /*  31 */ "91,38\r\n" "91,39\r\n" "91,40\r\n" "91,32\r\n" "91,41\r\n"
    /*  36 */ "91,42\r\n" "91,43\r\n" "91,44\r\n" "91,45\r\n" "91,46\r\n"
    /*  41 */ "91,47\r\n" "91,48\r\n" "91,49\r\n" "91,50\r\n" "91,42\r\n"
    /*  46 */ "91,51\r\n" "91,52\r\n" "91,53\r\n" "91,54\r\n" "91,55\r\n"
    /*  51 */ "91,56\r\n" "91,57\r\n" "91,58\r\n" "91,59\r\n" "91,60\r\n"
    /*  56 */ "91,52\r\n" "91,61\r\n" "91,62\r\n" "91,63\r\n" "91,64\r\n"
    /*  61 */ "91,65\r\n" "91,66\r\n" "91,67\r\n" "91,68\r\n" "91,69\r\n"
    /*  66 */ "91,70\r\n" "91,62\r\n" "91,71\r\n" "91,72\r\n" "91,73\r\n"
    /*  71 */ "91,74\r\n" "91,75\r\n" "91,76\r\n" "91,77\r\n" "91,78\r\n"
    /*  76 */ "91,79\r\n" "91,80\r\n" "91,72\r\n" "91,81\r\n" "91,82\r\n"
    /*  81 */ "91,83\r\n" "91,84\r\n" "91,85\r\n" "91,86\r\n" "91,87\r\n"
    /*  86 */ "91,88\r\n" "91,89\r\n" "91,90\r\n" "99,93\r\n" "99,94\r\n"
    /*  91 */ "99,95\r\n" "99,96\r\n" "99,97\r\n" "99,98\r\n" "100,98\r\n"
    /*  96 */ "82,1\r\n" "84,89\r\n" "1,90\r\n" "90,89\r\n" "89,1\r\n"
    /* 101 */ "1,88\r\n" "82,100\r\n" "88,87\r\n" "87,1\r\n" "1,86\r\n"
    /* 106 */ "86,85\r\n" "85,1\r\n" "1,84\r\n" "84,100\r\n" "1,99\r\n"
    /* 111 */ "1,99";

// 101 steps, the single digits walk their columns.
constexpr std::string_view kSolution2 =
    /*   1 */ "01,11\r\n" "01,21\r\n" "01,31\r\n" "01,41\r\n" "01,51\r\n"
    /*   6 */ "01,61\r\n" "01,71\r\n" "01,81\r\n" "01,91\r\n" "02,11\r\n"
    /*  11 */ "02,21\r\n" "02,31\r\n" "02,41\r\n" "02,51\r\n" "02,61\r\n"
    /*  16 */ "02,71\r\n" "02,81\r\n" "02,91\r\n" "03,11\r\n" "03,21\r\n"
    /*  21 */ "03,31\r\n" "03,41\r\n" "03,51\r\n" "03,61\r\n" "03,71\r\n"
    /*  26 */ "03,81\r\n" "03,91\r\n" "04,11\r\n" "04,21\r\n" "04,31\r\n"
    /*  31 */ "04,41\r\n" "04,51\r\n" "04,61\r\n" "04,71\r\n" "04,81\r\n"
    /*  36 */ "04,91\r\n" "05,11\r\n" "05,21\r\n" "05,31\r\n" "05,41\r\n"
    /*  41 */ "05,51\r\n" "05,61\r\n" "05,71\r\n" "05,81\r\n" "05,91\r\n"
    /*  46 */ "06,11\r\n" "06,21\r\n" "06,31\r\n" "06,41\r\n" "06,51\r\n"
    /*  51 */ "06,61\r\n" "06,71\r\n" "06,81\r\n" "06,91\r\n" "07,11\r\n"
    /*  56 */ "07,21\r\n" "07,31\r\n" "07,41\r\n" "07,51\r\n" "07,61\r\n"
    /*  61 */ "07,71\r\n" "07,81\r\n" "07,91\r\n" "08,11\r\n" "08,21\r\n"
    /*  66 */ "08,31\r\n" "08,41\r\n" "08,51\r\n" "08,61\r\n" "08,71\r\n"
    /*  71 */ "08,81\r\n" "09,11\r\n" "09,21\r\n" "09,31\r\n" "09,41\r\n"
    /*  76 */ "09,51\r\n" "09,61\r\n" "09,71\r\n" "09,81\r\n" "10,81\r\n"
    /*  81 */ "10,71\r\n" "10,61\r\n" "10,51\r\n" "10,41\r\n" "10,31\r\n"
    /*  86 */ "10,21\r\n" "10,11\r\n" "02,09\r\n" "09,01\r\n" "99,09\r\n"
    /*  91 */ "100,09\r\n" "99,03\r\n" "03,07\r\n" "99,04\r\n" "99,05\r\n"
    /*  96 */ "99,06\r\n" "99,07\r\n" "99,07\r\n" "100,07\r\n" "01,99\r\n"
    /* 101 */ "01,99";

// 99 steps: solution 2 up to line 91, then a shorter ending.
constexpr std::string_view kSolution3 =
    /*   1 */ "01,11\r\n" "01,21\r\n" "01,31\r\n" "01,41\r\n" "01,51\r\n"
    /*   6 */ "01,61\r\n" "01,71\r\n" "01,81\r\n" "01,91\r\n" "02,11\r\n"
    /*  11 */ "02,21\r\n" "02,31\r\n" "02,41\r\n" "02,51\r\n" "02,61\r\n"
    /*  16 */ "02,71\r\n" "02,81\r\n" "02,91\r\n" "03,11\r\n" "03,21\r\n"
    /*  21 */ "03,31\r\n" "03,41\r\n" "03,51\r\n" "03,61\r\n" "03,71\r\n"
    /*  26 */ "03,81\r\n" "03,91\r\n" "04,11\r\n" "04,21\r\n" "04,31\r\n"
    /*  31 */ "04,41\r\n" "04,51\r\n" "04,61\r\n" "04,71\r\n" "04,81\r\n"
    /*  36 */ "04,91\r\n" "05,11\r\n" "05,21\r\n" "05,31\r\n" "05,41\r\n"
    /*  41 */ "05,51\r\n" "05,61\r\n" "05,71\r\n" "05,81\r\n" "05,91\r\n"
    /*  46 */ "06,11\r\n" "06,21\r\n" "06,31\r\n" "06,41\r\n" "06,51\r\n"
    /*  51 */ "06,61\r\n" "06,71\r\n" "06,81\r\n" "06,91\r\n" "07,11\r\n"
    /*  56 */ "07,21\r\n" "07,31\r\n" "07,41\r\n" "07,51\r\n" "07,61\r\n"
    /*  61 */ "07,71\r\n" "07,81\r\n" "07,91\r\n" "08,11\r\n" "08,21\r\n"
    /*  66 */ "08,31\r\n" "08,41\r\n" "08,51\r\n" "08,61\r\n" "08,71\r\n"
    /*  71 */ "08,81\r\n" "09,11\r\n" "09,21\r\n" "09,31\r\n" "09,41\r\n"
    /*  76 */ "09,51\r\n" "09,61\r\n" "09,71\r\n" "09,81\r\n" "10,81\r\n"
    /*  81 */ "10,71\r\n" "10,61\r\n" "10,51\r\n" "10,41\r\n" "10,31\r\n"
    /*  86 */ "10,21\r\n" "10,11\r\n" "02,09\r\n" "09,01\r\n" "99,09\r\n"
    /*  91 */ "100,09\r\n" "01,06\r\n" "01,05\r\n" "01,04\r\n" "01,03\r\n"
    /*  96 */ "03,99\r\n" "03,100\r\n" "01,99\r\n" "01,99";

// clang-format on
constexpr std::array<std::string_view, kSolutionCount> kScripts = {kSolution1, kSolution2, kSolution3};

// Runs parallel to kScripts: the entry at index n - 1 describes the script at the same index. The
// step counts in the text are written by hand and agree with the lists above, 111, 101 and 99
// lines, so an edited script needs its caption edited too. If kSolutionCount grows without a new
// entry in both arrays, the code still compiles and the missing one is an empty view.
constexpr std::array<std::string_view, kSolutionCount> kCaptions = {
    "1、作者：xurm - 步数：111步 - 亮点：91配对 - 录入时间：2010年9月1日",
    "2、作者：xurm - 步数：101步 - 亮点：刷新上次他本人保持的纪录 - 录入时间：2010年9月2日",
    "3、作者：xurm - 步数：99步 - 亮点：王者归来，继续刷新纪录 - 录入时间：2010年9月2日",
};

// Solutions stand one level down, inside "成功走法".
constexpr int kSolutionMenuLevel = 2;

// Guards both lookups below. Without it, n = 0 would give the index -1, which the cast to size_t
// turns into a huge number far outside the array.
bool isSolution(int n)
{
    return n >= 1 && n <= kSolutionCount;
}

}  // namespace

// Solution n sits at index n - 1, so n = 2 reads kScripts[1]. Any number outside 1 to
// kSolutionCount gives an empty view. The view points into a string literal, so it stays valid for
// the whole run and the caller has nothing to free. The last line of each script has no CR LF
// after it.
std::string_view solutionScript(int n)
{
    return isSolution(n) ? kScripts[static_cast<std::size_t>(n - 1)] : std::string_view{};
}

// Same numbering, range check and lifetime as solutionScript.
std::string_view solutionCaption(int n)
{
    return isSolution(n) ? kCaptions[static_cast<std::size_t>(n - 1)] : std::string_view{};
}

// Entries come out in ascending solution number, each at the same menu level. The heading they
// stand under is not among them, so the caller has to place it before them.
std::vector<MenuEntry> solutionMenuEntries()
{
    std::vector<MenuEntry> entries;
    for (int n = 1; n <= kSolutionCount; ++n) {
        // The id is made by the same solutionMenuItem that solutionNumber compares against, which
        // keeps the two directions in step. The caption is copied into a string that the entry
        // owns.
        entries.push_back({solutionMenuItem(n), kSolutionMenuLevel, std::string(solutionCaption(n))});
    }
    return entries;
}

// Inverts solutionMenuItem by trying each number in turn, so it needs no knowledge of how the ids
// are laid out. For the id of solution 2, n = 1 fails to match and n = 2 is returned. This relies
// on the ids being distinct; if two were equal, the lower number would win.
int solutionNumber(MenuId item)
{
    for (int n = 1; n <= kSolutionCount; ++n) {
        if (solutionMenuItem(n) == item) {
            return n;
        }
    }
    // No solution has the number 0, so it can mean "some other menu item". Passed on to
    // solutionScript or solutionCaption, it gives an empty view.
    return 0;
}

}  // namespace kalvenor
