// Hostile input from outside the game: clipboards of every malformed kind
// replayed with Ctrl+B, a settings store that cannot be read or written, a
// desktop without a notification area, and a step box of 100,000 lines. Each
// ends in a stated result, in bounded time, with nothing lost and no
// destroyed tile touched.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/application.h"
#include "demo/builtin_solutions.h"
#include "demo/demo_player.h"
#include "demo/demo_texts.h"
#include "demo/step_script.h"
#include "engine/board.h"
#include "platform/text_codec.h"
#include "support/app_rig.h"
#include "support/fake_toolkit.h"
#include "support/table_rows.h"
#include "ui/ui_texts.h"

namespace kalvenor {
namespace {

using testing::FakeToolkit;
using testing::SettlementLog;

constexpr std::size_t kTenMegabytes = 10 * 1024 * 1024;
// Wall-clock bound of any one replay here, sanitizers included.
constexpr double kBoundSeconds = 60.0;

enum class Reason { OutOfRange, Missing };

// A prompt as the player sees it: the line's number, why, and the line in the
// form the prompt quotes it (UTF-8: cut short past 40 characters, control
// characters blank).
struct Prompt {
    int number;
    Reason reason;
    std::string quote;
};

std::string promptText(const Prompt& prompt)
{
    std::string text(texts::kPromptLead);
    text += std::to_string(prompt.number);
    text += prompt.reason == Reason::OutOfRange ? texts::kPromptOutOfRange : texts::kPromptMissingTile;
    text += prompt.quote;
    text += texts::kPromptQuestion;
    return text;
}

bool isPrompt(const testing::RecordingToolkit::RecordedBox& box)
{
    return box.buttons == MessageButtons::YesNo;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class HostileInputTest : public ::testing::Test, protected testing::AppRig {
protected:
    void pressCtrlB(std::string clipboard)
    {
        tk.setClipboardGbk(std::move(clipboard));
        app.stepBoxKeyDown(KeyCombination::CtrlB);
    }

    std::vector<std::string> promptTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : tk.messageBoxes())
            if (isPrompt(box))
                texts.push_back(box.text);
        return texts;
    }

    int tilesLeft() { return static_cast<int>(findTiles(app.game(), 1, kTileCount).size()); }

    void expectFreshAndClosed()
    {
        EXPECT_EQ(tilesLeft(), kTileCount);
        EXPECT_EQ(app.game().stats.clearedTiles, 0);
        EXPECT_EQ(app.game().stats.startTick, 0);
        EXPECT_TRUE(tk.menuDisabled(MenuId::Settle));
        EXPECT_FALSE(app.player().active());
        EXPECT_EQ(app.player().state(), DemoState::Idle);
        EXPECT_EQ(tk.deadRefTouches(), 0u);
    }
};

// ---- Clipboards ------------------------------------------------------------------------

struct Played {
    int totalSteps;
    int clearedTiles;
};

struct ClipboardCase : testing::NamedRow {
    std::function<std::string()> clipboard;
    // Answers to the first prompts; later ones are answered Yes.
    std::vector<MessageAnswer> answers;
    // Every prompt expected, in order; nullopt: as many as the text has bad
    // lines (checked by count: each line is either prompted or played).
    std::optional<std::vector<Prompt>> prompts;
    // The settlement that closes the replay, or none when nothing was cleared.
    std::optional<Played> settled;
    // False when random lines may happen to clear a tile: any settlement then
    // only has to match what was played.
    bool settlementKnown = true;
    // No line names two tiles: nothing starts, a notice says so and the game
    // on the board stays.
    bool refused = false;
};

// Eight random bytes per draw.
std::string randomBytes(std::size_t size, std::uint32_t seed)
{
    std::mt19937_64 random(seed);
    std::string bytes(size, '\0');
    std::uint64_t draw = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (i % 8 == 0)
            draw = random();
        bytes[i] = static_cast<char>(draw & 0xFFU);
        draw >>= 8;
    }
    return bytes;
}

// Random bytes cut into lines of about 4 KB.
std::string randomLines(std::size_t size, std::uint32_t seed)
{
    std::string text = randomBytes(size, seed);
    for (std::size_t at = 4000; at + 1 < text.size(); at += 4096) {
        text[at] = '\r';
        text[at + 1] = '\n';
    }
    return text;
}

std::string withNuls(std::string_view text)
{
    std::string bytes(text);
    for (char& c : bytes)
        if (c == '@')
            c = '\0';
    return bytes;
}

const std::string kFiveThousandDigits(5000, '7');
// A step after random bytes: the first line break may go as the second byte of
// a two-byte character that the random bytes end in; the second one ends the
// line before the step all the same.
const std::string kStepAfterRandomBytes = "\r\n\r\n1,91";

class ClipboardTest : public HostileInputTest, public ::testing::WithParamInterface<ClipboardCase> {};

TEST_P(ClipboardTest, EndsAsStatedInBoundedTimeWithNothingLost)
{
    const ClipboardCase& c = GetParam();
    for (const MessageAnswer answer : c.answers)
        tk.queueAnswer(answer);
    const std::string clipboard = c.clipboard();
    const std::string stepsBefore = tk.stepText();

    const auto started = std::chrono::steady_clock::now();
    pressCtrlB(clipboard);
    const double seconds = secondsSince(started);
    std::printf("%s: %zu bytes replayed in %.3f s, %zu prompts\n",
                c.name,
                clipboard.size(),
                seconds,
                promptTexts().size());

    EXPECT_LT(seconds, kBoundSeconds);
    std::size_t notices = 0;
    for (const auto& box : tk.messageBoxes())
        notices += box.text == texts::kClipboardHoldsNoSteps ? 1 : 0;
    EXPECT_EQ(notices, c.refused ? 1u : 0u);
    EXPECT_EQ(lines.ended, c.refused ? 0 : 1) << "a demonstration ran, or none";
    const std::vector<std::string> shown = promptTexts();
    if (c.prompts) {
        ASSERT_EQ(shown.size(), c.prompts->size());
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i], promptText((*c.prompts)[i])) << "prompt " << i + 1;
    } else {
        // Each line was either prompted or played, up to the first No.
        EXPECT_EQ(lines.skipped.size(), shown.size());
        EXPECT_EQ(lines.skipped.size() + lines.played.size(), readStepScript(clipboard).size());
    }

    if (!c.settlementKnown) {
        EXPECT_LE(settlements.reports.size(), 1u);
        for (const SettlementLog::Report& report : settlements.reports)
            EXPECT_LE(static_cast<std::size_t>(report.stats.totalSteps), lines.played.size());
    } else if (c.settled) {
        ASSERT_EQ(settlements.reports.size(), 1u);
        EXPECT_EQ(settlements.reports[0].stats.totalSteps, c.settled->totalSteps);
        EXPECT_EQ(settlements.reports[0].stats.clearedTiles, c.settled->clearedTiles);
        // The step box keeps the replayed game's swaps.
        EXPECT_EQ(tk.stepText(), lines.playedSteps);
    } else {
        EXPECT_TRUE(settlements.reports.empty());
        if (lines.played.empty()) {
            EXPECT_EQ(tk.stepText(), stepsBefore) << "nothing played, nothing written";
        }
    }
    // Nothing lost: the clipboard is as it was, the board whole again.
    EXPECT_EQ(tk.clipboardGbk(), clipboard);
    expectFreshAndClosed();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ClipboardTest,
    ::testing::Values(
        ClipboardCase{"TenMegabytesOfRandomBytesAnsweredNo",
                      [] { return "garbage\r\n" + randomBytes(kTenMegabytes, 1) + kStepAfterRandomBytes; },
                      {MessageAnswer::No},
                      std::vector<Prompt>{{1, Reason::OutOfRange, "garbage"}},
                      std::nullopt},
        ClipboardCase{"TenMegabytesOfRandomLinesAnsweredYes",
                      [] { return randomLines(kTenMegabytes, 2) + kStepAfterRandomBytes; },
                      {},
                      std::nullopt, std::nullopt, false},
        ClipboardCase{"TenMegabytesOfLineBreaksAnsweredNo",
                      [] {
                          std::string text;
                          for (std::size_t i = 0; i < kTenMegabytes / 2; ++i)
                              text += "\r\n";
                          return text + "1,91";
                      },
                      {MessageAnswer::No},
                      std::vector<Prompt>{{1, Reason::OutOfRange, ""}},
                      std::nullopt},
        ClipboardCase{"OneLineOfTenMegabytes", [] { return "1," + std::string(kTenMegabytes, '9') + "\r\n1,91"; },
                      {},
                      std::vector<Prompt>{{1, Reason::OutOfRange, "1," + std::string(38, '9') + "…"}},
                      Played{1, 1}},
        ClipboardCase{"Nuls",
                      [] { return withNuls("1,91@\r\n@,5\r\n5@,15"); },
                      {},
                      std::vector<Prompt>{{2, Reason::OutOfRange, " ,5"}},
                      Played{2, 2}},
        ClipboardCase{"NulsBeforeAStep", [] { return std::string(1000, '\0') + "\r\n1,91"; },
                      {},
                      std::vector<Prompt>{{1, Reason::OutOfRange, std::string(40, ' ') + "…"}},
                      Played{1, 1}},
        ClipboardCase{"LoneLeadByteAtTheEnd", [] { return std::string("1,91\x81"); }, {}, std::vector<Prompt>{},
                      Played{1, 1}},
        ClipboardCase{"LoneLeadByteOnItsOwnLine", [] { return std::string("1,91\r\n\x81"); },
                      {},
                      std::vector<Prompt>{{2, Reason::OutOfRange, gbkToUtf8("\x81")}},
                      Played{1, 1}},
        ClipboardCase{"LeadByteSwallowsTheLineBreak", [] { return std::string("1,91\x81\r\n91,11"); },
                      {}, std::vector<Prompt>{}, Played{1, 1}},
        ClipboardCase{"CharactersGbkCannotHold",
                      [] { return utf8ToGbk("\xF0\x9F\x98\x80,5\r\n1,91"); },
                      {},
                      std::vector<Prompt>{{1, Reason::OutOfRange, "?,5"}},
                      Played{1, 1}},
        ClipboardCase{"NumbersPastThirtyTwoBits",
                      [] {
                          return "1e20,1\r\n99999999999,5\r\n" + kFiveThousandDigits +
                                 ",7\r\n-99999999999,5\r\n2147483648,1\r\n4294967297,1\r\n4294967396,1\r\n1,91";
                      },
                      {},
                      std::vector<Prompt>{{1, Reason::OutOfRange, "1e20,1"},
                                          {2, Reason::OutOfRange, "99999999999,5"},
                                          {3, Reason::OutOfRange, std::string(40, '7') + "…"},
                                          {4, Reason::OutOfRange, "-99999999999,5"},
                                          {5, Reason::OutOfRange, "2147483648,1"},
                                          {6, Reason::OutOfRange, "4294967297,1"},
                                          {7, Reason::OutOfRange, "4294967396,1"}},
                      Played{1, 1}},
        ClipboardCase{"InfNanAndHex",
                      [] { return std::string("inf,5\r\nnan,5\r\n0x10,5\r\n5,0x10\r\n1,91"); },
                      {},
                      std::vector<Prompt>{{1, Reason::OutOfRange, "inf,5"},
                                          {2, Reason::OutOfRange, "nan,5"},
                                          {3, Reason::OutOfRange, "0x10,5"},
                                          {4, Reason::OutOfRange, "5,0x10"}},
                      Played{1, 1}},
        ClipboardCase{"NoAtTheSecondPromptEndsTheReplay",
                      [] { return std::string("inf,5\r\n1,91\r\nnan,5\r\n91,11"); },
                      {MessageAnswer::Yes, MessageAnswer::No},
                      std::vector<Prompt>{{1, Reason::OutOfRange, "inf,5"}, {3, Reason::OutOfRange, "nan,5"}},
                      Played{1, 1}},
        ClipboardCase{"TileClearedByAnEarlierLine",
                      [] { return std::string("1,91\r\n92,1\r\n1,92"); },
                      {},
                      std::vector<Prompt>{{2, Reason::Missing, "92,1"}, {3, Reason::Missing, "1,92"}},
                      Played{1, 1}},
        ClipboardCase{"EmptyClipboard", [] { return std::string(); }, {}, std::vector<Prompt>{}, std::nullopt, true,
                      true},
        ClipboardCase{"TenMegabytesOfLineBreaksAlone",
                      [] {
                          std::string text;
                          for (std::size_t i = 0; i < kTenMegabytes / 2; ++i)
                              text += "\r\n";
                          return text;
                      },
                      {}, std::vector<Prompt>{}, std::nullopt, true, true},
        ClipboardCase{"OneLineOfTenMegabytesAlone", [] { return "1," + std::string(kTenMegabytes, '9'); },
                      {}, std::vector<Prompt>{}, std::nullopt, true, true},
        ClipboardCase{"OnlyNuls", [] { return std::string(1000, '\0'); }, {}, std::vector<Prompt>{}, std::nullopt,
                      true, true}),
    [](const ::testing::TestParamInfo<ClipboardCase>& info) { return std::string(info.param.name); });

TEST(TextCodecTest, CharactersGbkCannotHoldBecomeQuestionMarks)
{
    bool lossy = false;
    EXPECT_EQ(utf8ToGbk("\xF0\x9F\x98\x80,5", &lossy), "?,5");
    EXPECT_TRUE(lossy);
}

// Half a character at the end of one text stays with it: the next text
// decodes as if it came first ("\x81" then "A" would make one character).
TEST(TextCodecTest, EveryTextDecodesAfresh)
{
    const std::string endsInHalf = gbkToUtf8("1,91\x81");
    EXPECT_EQ(gbkToUtf8("A5,5"), "A5,5");
    EXPECT_EQ(gbkToUtf8("1,91\x81"), endsInHalf);
    EXPECT_EQ(gbkToUtf8("\xC4\xE3"), "\xE4\xBD\xA0");
}

// ---- The settings store -------------------------------------------------------------------

struct StoreCase : testing::NamedRow {
    bool readable;
    bool writable;
};

class SettingsStoreTest : public ::testing::TestWithParam<StoreCase> {};

TEST_P(SettingsStoreTest, RulesComeAgainAtEverySetUpWhenTheMarkCannotBeKept)
{
    const StoreCase& c = GetParam();
    FakeToolkit tk;
    tk.setSettingsReadable(c.readable);
    tk.setSettingsWritable(c.writable);
    Application app{tk};
    const auto rulesShown = [&tk] {
        int count = 0;
        for (const auto& box : tk.messageBoxes())
            count += box.text == texts::kRulesText ? 1 : 0;
        return count;
    };

    app.start();
    EXPECT_EQ(rulesShown(), 1) << "a first run shows the rules";

    // Two more set-ups: a settled game and a new game.
    const TileRef one = findTileByValue(app.game(), 1);
    tk.dispatchFrom(one, [&] { app.tileLeftReleased(one); });
    app.runMenuCommand(MenuId::Settle);
    tk.queueAnswer(MessageAnswer::Ok);
    app.runMenuCommand(MenuId::NewGame);

    const bool markKept = c.readable && c.writable;
    EXPECT_EQ(rulesShown(), markKept ? 1 : 3);
    EXPECT_EQ(findTiles(app.game(), 1, kTileCount).size(), static_cast<std::size_t>(kTileCount));
    EXPECT_EQ(tk.deadRefTouches(), 0u);

    // The game still plays to its end.
    app.runMenuCommand(solutionMenuItem(2));
    EXPECT_EQ(app.game().settlementCount, 2u);
    EXPECT_EQ(tk.deadRefTouches(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Stores,
                         SettingsStoreTest,
                         ::testing::Values(StoreCase{"ReadAndWritten", true, true},
                                           StoreCase{"CannotBeWritten", true, false},
                                           StoreCase{"CannotBeRead", false, true},
                                           StoreCase{"NeitherReadNorWritten", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- No notification area --------------------------------------------------------------------

// A desktop without a notification area: the icon is never placed and never
// sends an event.
class NoTrayToolkit : public FakeToolkit {
public:
    void setTrayIcon(std::string_view) override { ++refusedIcons; }
    int refusedIcons = 0;
};

TEST(NoNotificationAreaTest, TheGamePlaysFully)
{
    NoTrayToolkit tk;
    tk.writeSetting(texts::kFirstRunMark, texts::kFirstRunDone);
    Application app{tk};
    SettlementLog settlements;
    app.start();
    app.game().observer = &settlements;

    // A move by hand, then every command from the window's own menu.
    const auto click = [&](int value) {
        const TileRef tile = findTileByValue(app.game(), value);
        tk.dispatchFrom(tile, [&] { app.tileLeftReleased(tile); });
    };
    click(1);
    click(91);
    EXPECT_EQ(app.game().stats.clearedTiles, 1);
    tk.queueMenuPick(MenuId::Settle);
    app.windowRightReleased();
    tk.queueMenuPick(solutionMenuItem(1));
    app.windowRightReleased();

    ASSERT_EQ(settlements.reports.size(), 2u);
    EXPECT_EQ(settlements.reports[0].stats.clearedTiles, 1);
    EXPECT_EQ(settlements.reports[1].stats.clearedTiles, kTileCount);
    EXPECT_FALSE(tk.trayPresent());
    EXPECT_GE(tk.refusedIcons, 3) << "each set-up asked for the icon";
    EXPECT_EQ(findTiles(app.game(), 1, kTileCount).size(), static_cast<std::size_t>(kTileCount));
    EXPECT_EQ(tk.deadRefTouches(), 0u);
}

// ---- A step box of 100,000 lines ------------------------------------------------------------

struct LongReplay {
    double seconds = 0;
    int processEvents = 0;
};

// The player swapped tiles 1 and 91 `count` times (the first swap clears 92,
// the rest find it gone), then replays the step box through the clipboard.
LongReplay replayLongStepBox(int count)
{
    FakeToolkit tk;
    tk.writeSetting(texts::kFirstRunMark, texts::kFirstRunDone);
    Application app{tk};
    SettlementLog settlements;
    app.start();
    app.game().observer = &settlements;
    for (int i = 0; i < count; ++i)
        tk.appendStepText(stepLineText("01", "91"));
    const std::string box = tk.stepText();
    tk.setClipboardGbk(box);

    const int eventsBefore = tk.processEventsCalls();
    const std::int64_t clockBefore = tk.uptimeMs();
    const auto started = std::chrono::steady_clock::now();
    app.stepBoxKeyDown(KeyCombination::CtrlB);
    LongReplay replay{secondsSince(started), tk.processEventsCalls() - eventsBefore};

    EXPECT_EQ(tk.messageBoxCount(), 1u) << "no prompt, only the closing settlement";
    EXPECT_EQ(settlements.reports.size(), 1u);
    if (!settlements.reports.empty()) {
        EXPECT_EQ(settlements.reports[0].stats.totalSteps, count);
        EXPECT_EQ(settlements.reports[0].stats.clearingSteps, 1);
        EXPECT_EQ(settlements.reports[0].stats.clearedTiles, 1);
    }
    // Nothing lost: the replay wrote the same step box again.
    EXPECT_EQ(tk.stepText(), box);
    EXPECT_GT(tk.uptimeMs() - clockBefore, std::int64_t{count} * 800) << "every swap took its waits";
    EXPECT_EQ(tk.deadRefTouches(), 0u);
    return replay;
}

TEST(LongStepBoxTest, HundredThousandLinesReplayInLinearTime)
{
    const LongReplay small = replayLongStepBox(10'000);
    const LongReplay large = replayLongStepBox(100'000);
    std::printf("step box replay: 10,000 lines in %.2f s (%d event rounds), 100,000 lines in %.2f s (%d)\n",
                small.seconds,
                small.processEvents,
                large.seconds,
                large.processEvents);

    // The same work per line, whatever the length.
    EXPECT_LE(large.processEvents, 10 * small.processEvents);
    // Ten times the lines in well under a hundred times the time (a quadratic
    // replay would need about a hundred).
    EXPECT_LT(large.seconds, 30 * small.seconds + 1.0);
    EXPECT_LT(large.seconds, kBoundSeconds * 5);
}

}  // namespace
}  // namespace kalvenor
