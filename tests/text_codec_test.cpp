// The GBK codec at the game's edges, held to one table on both platforms: Qt's
// converter on Linux, code page 936 on Windows. Characters map alike on both;
// the rows pin down what each does with bytes that are no character.

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/text_codec.h"
#include "support/table_rows.h"

namespace kalvenor {
namespace {

// A row is an aggregate whose first initialiser fills the base's name, which also becomes the
// suffix of the generated test's name, so names must be unique within the table and hold no
// spaces.
struct DecodeCase : testing::NamedRow {
    // A view made from a literal ends at its first zero byte, so a row written this way cannot
    // contain one.
    std::string_view gbk;
    std::string_view utf8;
};

class GbkDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(GbkDecodeTest, DecodesAsBothPlatformsDo)
{
    EXPECT_EQ(gbkToUtf8(GetParam().gbk), GetParam().utf8);
}

// A lead byte followed by a byte that cannot complete it gives one replacement character, and the
// second byte is then decoded by itself: 81 20 gives the replacement and a space. A lead with
// nothing after it gives no output at all. Literals are split before a "0" because a hex escape
// would otherwise take that digit in.
INSTANTIATE_TEST_SUITE_P(
    Table,
    GbkDecodeTest,
    ::testing::Values(DecodeCase{"Ascii", "01,91\r\n", "01,91\r\n"},
                      DecodeCase{"Chinese", "\xC4\xE3\xBA\xC3", "你好"},
                      DecodeCase{"FullWidthDigit", "\xA3\xB1", "１"},
                      DecodeCase{"EuroSingleByte", "\x80", "€"},
                      DecodeCase{"ByteFFToPrivateUse", "\xFF", "\xEF\xA3\xB5"},
                      DecodeCase{"UserDefinedArea", "\xAA\xA1", "\xEE\x80\x80"},
                      DecodeCase{"LeadWithSpaceAfter", "\x81\x20", "\xEF\xBF\xBD "},
                      DecodeCase{"LeadWithDeleteAfter", "\x81\x7F", "\xEF\xBF\xBD\x7F"},
                      DecodeCase{"LeadWithFFAfter", "\x81\xFF", "\xEF\xBF\xBD\xEF\xA3\xB5"},
                      DecodeCase{"FourByteFormOfOtherCodes",
                                 "\x81\x30\x81\x30",
                                 "\xEF\xBF\xBD"
                                 "0\xEF\xBF\xBD"
                                 "0"},
                      DecodeCase{"LoneLeadAtEndDropped", "\xC4\xE3\x81", "你"},
                      DecodeCase{"OnlyALead", "\x81", ""},
                      DecodeCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

struct EncodeCase : testing::NamedRow {
    std::string_view utf8;
    std::string_view gbk;
    // True when something in the input came out as a question mark; the dropped byte order mark
    // does not count as a loss.
    bool lossy;
};

class GbkEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(GbkEncodeTest, EncodesAsBothPlatformsDo)
{
    // Starts as the opposite of the expected answer, so the row fails if the encoder leaves the
    // flag unwritten, whether the answer is true or false.
    bool lossy = !GetParam().lossy;
    EXPECT_EQ(utf8ToGbk(GetParam().utf8, &lossy), GetParam().gbk);
    EXPECT_EQ(lossy, GetParam().lossy);
}

INSTANTIATE_TEST_SUITE_P(
    Table,
    GbkEncodeTest,
    ::testing::Values(EncodeCase{"Ascii", "1,91", "1,91", false},
                      EncodeCase{"Chinese", "你好", "\xC4\xE3\xBA\xC3", false},
                      EncodeCase{"Pinyin", "é", "\xA8\xA6", false},
                      EncodeCase{"Euro", "€", "\x80", false},
                      EncodeCase{"EmDash", "—", "\xA1\xAA", false},
                      EncodeCase{"EmojiIsOneQuestionMark", "\xF0\x9F\x98\x80,5", "?,5", true},
                      EncodeCase{"NoBreakSpaceNotASpace", "\xC2\xA0", "?", true},
                      EncodeCase{"BulletNotADot", "•", "?", true},
                      EncodeCase{"ByteOrderMarkOpeningDropped",
                                 "\xEF\xBB\xBF"
                                 "1,91",
                                 "1,91",
                                 false},
                      EncodeCase{"ReplacementCharacter", "\xEF\xBF\xBD", "?", true},
                      EncodeCase{"StrayByteFF", "\xFF", "?", true},
                      EncodeCase{"CutShortBeforeLetter",
                                 "\xE2\x82"
                                 "A",
                                 "??A",
                                 true},
                      EncodeCase{"CutShortAtEnd", "A\xC3", "A?", true},
                      EncodeCase{"Overlong", "\xC0\x80", "??", true},
                      EncodeCase{"EncodedSurrogate", "\xED\xA0\x80", "???", true},
                      EncodeCase{"PastTheLastCodePoint", "\xF4\x90\x80\x80", "????", true}),
    [](const ::testing::TestParamInfo<EncodeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalvenor
