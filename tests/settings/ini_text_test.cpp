// The INI text: reading values and changing them without disturbing the rest of the file.

#include <gtest/gtest.h>

#include "settings/ini_text.h"
#include "tests/support/param_text.h"

namespace {

// A null value stands for an absent key, so the table can tell that from a key with an empty
// value.
struct Read_Case {
    const char* why;
    const char* text;
    const char* section;
    const char* key;
    const char* value;   // nullptr: absent
};

// GoogleTest finds this overload by argument lookup and prints the label of a failing case instead
// of the struct's raw bytes.
void PrintTo(const Read_Case& c, std::ostream* os) { *os << c.why; }

class Ini_Read : public testing::TestWithParam<Read_Case> {};

TEST_P(Ini_Read, Value)
{
    const Read_Case& c = GetParam();
    const auto value = Ini_Text(c.text).Value(c.section, c.key);
    // The streamed *value is evaluated only when the expectation fails, which is exactly when
    // there is a value to read. In the other branch value_or turns a missing key into a readable
    // mismatch.
    if (c.value == nullptr)
        EXPECT_FALSE(value.has_value()) << *value;
    else
        EXPECT_EQ(value.value_or("<absent>"), c.value);
}

// In the GBK rows 0x81 and the byte after it form one character: in "[\x81]]" the first ']'
// belongs to the name and the second closes it. Param_Name drops punctuation, so labels must
// differ in letters or digits to give unique test names.
INSTANTIATE_TEST_SUITE_P(Ini, Ini_Read, testing::Values(
    Read_Case{"plain", "[s]\r\nk=v\r\n", "s", "k", "v"},
    Read_Case{"blanks trimmed, LF ends", " [ s ] \n k = v w \n", "s", "k", "v w"},
    Read_Case{"empty value is present", "[s]\nk=\n", "s", "k", ""},
    Read_Case{"value keeps later '='", "[s]\nk=a=b\n", "s", "k", "a=b"},
    Read_Case{"key of another section", "[t]\nk=1\n[s]\nj=2\n", "s", "k", nullptr},
    Read_Case{"first of duplicate keys", "[s]\nk=1\nk=2\n", "s", "k", "1"},
    Read_Case{"comment is no key", "[s]\n;k=1\n#k=2\n", "s", "k", nullptr},
    Read_Case{"no section", "k=1\n", "s", "k", nullptr},
    Read_Case{"unterminated last line", "[s]\nk=1", "s", "k", "1"},
    Read_Case{"bare CR line ends", "[s]\rk=1\r", "s", "k", "1"},
    Read_Case{"GBK trail ']' inside a section name", "[\x81]]\nk=1\n", "\x81]", "k", "1"},
    Read_Case{"GBK trail '[' and '\\\\' in a value", "[s]\nk=\x81[\x81\\\n", "s", "k", "\x81[\x81\\"},
    Read_Case{"no '=' is no key", "[s]\nk\n", "s", "k", nullptr}),
    [](const auto& info) { return Param_Name(info.param.why); });

struct Write_Case {
    const char* why;
    const char* before;
    const char* key;
    const char* value;
    const char* after;
};

void PrintTo(const Write_Case& c, std::ostream* os) { *os << c.why; }

class Ini_Write : public testing::TestWithParam<Write_Case> {};

// Comparing all the bytes also catches a change outside the line that was set.
TEST_P(Ini_Write, SetValue)
{
    const Write_Case& c = GetParam();
    Ini_Text ini(c.before);
    ini.Set_Value("s", c.key, c.value);
    EXPECT_EQ(ini.Bytes(), c.after);
}

// Added lines take the ending the text already uses, as "\n" after "[t]\nk=1"; texts without one,
// "" and "[s]", get "\r\n". CR and LF each become a blank, so "a\r\n[x]\nb" is written as "a  [x]
// b" with two blanks before the bracket.
INSTANTIATE_TEST_SUITE_P(Ini, Ini_Write, testing::Values(
    Write_Case{"replaced in place, rest untouched", ";top\r\n[a]\r\nk=x\r\n[s]\r\n k =old\r\nj=2\r\n", "k", "new",
               ";top\r\n[a]\r\nk=x\r\n[s]\r\n k =new\r\nj=2\r\n"},
    Write_Case{"appended after the section's last key", "[s]\nj=2\n\n;next\n[t]\nk=1\n", "k", "v",
               "[s]\nj=2\nk=v\n\n;next\n[t]\nk=1\n"},
    Write_Case{"section appended, file's line ending kept", "[t]\nk=1", "k", "v", "[t]\nk=1\n[s]\nk=v\n"},
    Write_Case{"empty file", "", "k", "v", "[s]\r\nk=v\r\n"},
    Write_Case{"line breaks in a value cannot start new lines", "[s]\n", "k", "a\r\n[x]\nb",
               "[s]\nk=a  [x] b\n"},
    Write_Case{"unterminated section line", "[s]", "k", "v", "[s]\r\nk=v\r\n"}),
    [](const auto& info) { return Param_Name(info.param.why); });

} // namespace
