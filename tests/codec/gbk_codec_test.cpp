// GBK bytes <-> Unicode.

#include <gtest/gtest.h>

#include <string>

#include "codec/gbk_codec.h"
#include "tests/support/param_text.h"

namespace {

// Both texts must be exact, as the pair is checked in both directions. They are plain C strings,
// so a case with a zero byte inside does not fit here.
struct Known_Word {
    const char* utf8;
    const char* gbk;
};

// GoogleTest finds this overload by the argument's type and uses it to name the case in its
// messages; the UTF-8 side is the readable one.
void PrintTo(const Known_Word& w, std::ostream* os) { *os << '"' << w.utf8 << '"'; }

class Known_Words : public testing::TestWithParam<Known_Word> {};

// The third check goes through UTF-16 and back, so the UTF-16 functions have to agree with the
// same known bytes.
TEST_P(Known_Words, BothWays)
{
    const Known_Word& w = GetParam();
    EXPECT_EQ(Utf8_To_Gbk(w.utf8), w.gbk);
    EXPECT_EQ(Gbk_To_Utf8(w.gbk), w.utf8);
    EXPECT_EQ(Utf16_To_Gbk(Gbk_To_Utf16(w.gbk)), w.gbk);
}

// The two printing keys end in different characters, 版 (B0 E6) and 板 (B0 E5). Both spellings are
// meant to stay as they are: they check that near neighbours in the table are kept apart.
INSTANTIATE_TEST_SUITE_P(Codec, Known_Words, testing::Values(
    Known_Word{"", ""},
    Known_Word{"QM310 abc", "QM310 abc"},
    Known_Word{"系统设置", "\xCF\xB5\xCD\xB3\xC9\xE8\xD6\xC3"},
    Known_Word{"测区打印模版", "\xB2\xE2\xC7\xF8\xB4\xF2\xD3\xA1\xC4\xA3\xB0\xE6"},
    Known_Word{"构件打印模板", "\xB9\xB9\xBC\xFE\xB4\xF2\xD3\xA1\xC4\xA3\xB0\xE5"},
    Known_Word{"无测区数据", "\xCE\xDE\xB2\xE2\xC7\xF8\xCA\xFD\xBE\xDD"},
    Known_Word{"C30 混凝土 梁-1", "C30 \xBB\xEC\xC4\xFD\xCD\xC1 \xC1\xBA-1"},
    Known_Word{"😀", "\x94\x39\xFC\x36"}));         // outside GBK: GB18030 four-byte form

TEST(Codec, ChineseTextSurvivesUtf16)
{
    const std::u16string text = u"回弹仪 构件 测区 强度 2024-05-01";
    EXPECT_EQ(Gbk_To_Utf16(Utf16_To_Gbk(text)), text);
    // Fixed bytes as well as the round trip, since two functions with the same wrong table would
    // still undo each other.
    EXPECT_EQ(Gbk_To_Utf16("\xBB\xD8\xB5\xAF"), u"回弹");
}

// Strings that carry their length, because one case has a zero byte in the middle and a C string
// would end there.
struct Damaged_Case {
    std::string bytes;
    std::u16string text;
};

void PrintTo(const Damaged_Case& c, std::ostream* os) { *os << Quoted(c.bytes); }

class Damaged_Bytes : public testing::TestWithParam<Damaged_Case> {};

// Decoding only: U+FFFD does not say which byte it replaced, so there is no way back to check.
TEST_P(Damaged_Bytes, DecodeToReplacement)
{
    EXPECT_EQ(Gbk_To_Utf16(GetParam().bytes), GetParam().text);
}

// "\xFF" and "b" are separate literals because a hex escape would take the b as another digit. In
// the last case B2 E2 is a whole character and survives; the lone 81 after it becomes one U+FFFD.
INSTANTIATE_TEST_SUITE_P(Codec, Damaged_Bytes, testing::Values(
    Damaged_Case{"a\xB2", u"a\uFFFD"},                      // lead byte cut off at the end
    Damaged_Case{"\xFF" "b", u"\uFFFDb"},                    // never a GBK byte
    Damaged_Case{std::string("x\0y", 3), std::u16string(u"x\0y", 3)},
    Damaged_Case{"\xB2\xE2\x81", u"\u6D4B\uFFFD"}));

TEST(Codec, InvalidUtf8AndLoneSurrogatesDoNotBreak)
{
    // C3 opens a two-byte UTF-8 sequence that never gets its second byte; it must come out like a
    // U+FFFD in the text.
    EXPECT_EQ(Utf8_To_Gbk("a\xC3"), Utf16_To_Gbk(u"a\uFFFD"));
    // Half of a surrogate pair. What it turns into is left open; the z after it must not be
    // swallowed.
    const std::u16string lone(1, char16_t{0xD800});
    EXPECT_EQ(Utf16_To_Gbk(lone + u"z").back(), 'z');
}

TEST(Codec, FileNamesCrossAsUtf8)
{
    const std::string gbk = "\xC4\xAC\xC8\xCF\xC4\xA3\xB0\xE6.json";   // 默认模版.json
    const std::filesystem::path path = Gbk_To_Path(gbk);
    // u8string gives char8_t, which does not compare with an ordinary string, hence the copy into
    // a std::string.
    const std::u8string utf8 = path.u8string();
    EXPECT_EQ(std::string(utf8.begin(), utf8.end()), "默认模版.json");
    EXPECT_EQ(Path_To_Gbk(path), gbk);
}

} // namespace
