// The instrument's component record: reading *.Q31 bytes and the two conversions.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>

#include "model/date_text.h"
#include "model/dev_record.h"
#include "model/r_component.h"

namespace {

// A *.Q31 image: the 96 header bytes and `areas` area records, with setters by file offset.
class Q31_Image {
public:
    // Starts as zeros and puts the area count in byte 63. Three areas give 96 + 3 * 28 = 180
    // bytes.
    explicit Q31_Image(int areas) : bytes_(96 + 28 * areas, '\0') { bytes_[63] = static_cast<char>(areas); }

    Q31_Image& Put(std::size_t offset, std::string_view raw)
    {
        // Replaces exactly as many bytes as it writes, so the image keeps its size and later
        // offsets do not move. The end zero of a literal is not written.
        bytes_.replace(offset, raw.size(), raw);
        return *this;
    }
    Q31_Image& U8(std::size_t offset, std::uint8_t v)
    {
        bytes_[offset] = static_cast<char>(v);
        return *this;
    }
    Q31_Image& U32(std::size_t offset, std::uint32_t v)
    {
        // The file is little-endian, so the low byte goes to the lowest offset whatever the byte
        // order of the host.
        for (int i = 0; i < 4; ++i)
            bytes_[offset + i] = static_cast<char>(v >> (8 * i));
        return *this;
    }
    Q31_Image& F32(std::size_t offset, float f)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return U32(offset, bits);
    }
    // Belongs at the end of a chain, because the setters write at fixed offsets and expect the
    // bytes to be there.
    Q31_Image& Cut(std::size_t size)
    {
        bytes_.resize(size);
        return *this;
    }
    std::string Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Packs the instrument's date: seven bits of year counted from 1980, four of month, five of day
// and sixteen low bits that the date text ignores. Year field 44, month 3 and day 7 give
// 0x58670000.
std::uint32_t Date_Word(unsigned year_field, unsigned month, unsigned day, unsigned low = 0)
{
    return year_field << 25 | month << 21 | day << 16 | low;
}

class Instrument_File : public ::testing::Test {
protected:
    void SetUp() override { Pin_Today("2024-03-07"); }
    void TearDown() override { Pin_Today(std::nullopt); }

    // Imports into the fixture's component, so a test can set fields beforehand and see which of
    // them the import leaves alone.
    bool Import(const std::string& bytes)
    {
        std::istringstream in(bytes);
        return component.Import_Dev_Component(in);
    }
    R_Component component;
};

TEST_F(Instrument_File, Reads_Every_Field_From_Its_Offset)
{
    Q31_Image image(2);
    // Areas start at 96 and 124. Within an area the sixteen readings come first, the average is at
    // +20 and the strength at +24. The 0xBEEF in the low half of the date word must not affect the
    // date.
    image.Put(0, "B12")
        .U32(8, Date_Word(44, 3, 7, 0xBEEF))
        .Put(20, "QM310")
        .Put(28, "12345678")
        .U8(62, 3)
        .F32(80, 65.5f).F32(84, 61.25f).F32(88, 2.5f).F32(92, 62.0f)
        .U8(96, 41).U8(96 + 15, 56).F32(96 + 20, 47.3f).F32(96 + 24, 77.1f)
        .U8(124, 50).F32(124 + 20, 51.0f).F32(124 + 24, 82.0f);
    ASSERT_TRUE(Import(image.Bytes()));
    EXPECT_EQ(component.Component_Name, "B12");
    // The record has a single date, and it fills both the component date and the production date.
    EXPECT_EQ(component.Component_Date, "2024-03-07");
    EXPECT_EQ(component.Produced_Date, "2024-03-07");
    EXPECT_EQ(component.Device_Type, "QM310");
    EXPECT_EQ(component.Device_num, "12345678");
    EXPECT_EQ(component.Strength_Grade, 3u);
    EXPECT_EQ(component.Strength_Avg, 65.5f);
    EXPECT_EQ(component.Strength_Min, 61.25f);
    EXPECT_EQ(component.Strength_Sd, 2.5f);
    EXPECT_EQ(component.Strength_E, 62.0f);
    ASSERT_EQ(component.Area_Count(), 2u);
    EXPECT_EQ(component.Areas[0].Readings[0], 41);
    EXPECT_EQ(component.Areas[0].Readings[15], 56);
    EXPECT_EQ(component.Areas[0].Rebound_Avg, 47.3f);
    EXPECT_EQ(component.Areas[0].Strength, 77.1f);
    // The second area is read 28 bytes after the first; a wrong step between records would give 0
    // here.
    EXPECT_EQ(component.Areas[1].Readings[0], 50);
    EXPECT_EQ(component.Areas[1].Strength, 82.0f);
    // Fields the instrument does not carry keep the defaults of a new component.
    EXPECT_EQ(component.Examine_Basis, "JGJ/T23-2011");
    EXPECT_EQ(component.Tester, "");
    EXPECT_FALSE(component.Is_Checked());
}

struct Import_Case {
    const char* name;
    std::string bytes;
    bool accepted;
    // Looks at the component after the import, also when it was refused, since a refusal must
    // leave the old values.
    std::function<void(const R_Component&)> check;
};

void PrintTo(const Import_Case& c, std::ostream* os) { *os << c.name; }

// Joins the fixture, which pins the date and holds the component, with the table's parameter.
class Import_Cases : public Instrument_File, public ::testing::WithParamInterface<Import_Case> {};

TEST_P(Import_Cases, Give_Their_Result)
{
    const Import_Case& c = GetParam();
    // The record carries no remark, so this text must survive an accepted import as well as a
    // refused one.
    component.Bak_Info = "kept";
    EXPECT_EQ(Import(c.bytes), c.accepted);
    EXPECT_EQ(component.Bak_Info, "kept");
    c.check(component);
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
const Import_Case Import_Table[] = {
    {"fifty_areas", Q31_Image(50).U8(96 + 28 * 49 + 3, 77).Bytes(), true,
     [](const R_Component& c) {
         // 50 is the largest count that is accepted. The reading sits at 96 + 28 * 49 + 3 = 1471,
         // inside the last slot.
         EXPECT_EQ(c.Area_Count(), 50u);
         EXPECT_EQ(c.Areas[49].Readings[3], 77);
     }},
    {"fifty_one_areas_refused", Q31_Image(51).Put(0, "X").Bytes(), false,
     [](const R_Component& c) {
         // The count is checked before anything is stored: the image is named X, yet the component
         // keeps its default name and its one area.
         EXPECT_EQ(c.Area_Count(), 1u);
         EXPECT_EQ(c.Component_Name, "\xD0\xC2\xB9\xB9\xBC\xFE");
     }},
    {"area_count_255_refused", Q31_Image(0).U8(63, 255).Cut(64).Bytes(), false,
     [](const R_Component& c) { EXPECT_EQ(c.Area_Count(), 1u); }},
    {"exactly_180_bytes_for_3_areas", Q31_Image(3).U8(96 + 56 + 15, 33).F32(96 + 56 + 24, 70.0f).Bytes(), true,
     [](const R_Component& c) {
         // The third area starts at 96 + 56 = 152 and its strength takes bytes 176 to 179, so the
         // file ends exactly with the last field.
         EXPECT_EQ(c.Area_Count(), 3u);
         EXPECT_EQ(c.Areas[2].Readings[15], 33);
         EXPECT_EQ(c.Areas[2].Strength, 70.0f);
     }},
    {"ends_after_byte_63", Q31_Image(4).Put(0, "E").Cut(64).Bytes(), true,
     [](const R_Component& c) {
         EXPECT_EQ(c.Component_Name, "E");
         // The count byte is the last one present, so four areas are reported although none is in
         // the file. Whatever is missing reads as zero.
         EXPECT_EQ(c.Area_Count(), 4u);
         EXPECT_EQ(c.Strength_Avg, 0.0f);
         EXPECT_EQ(c.Areas[3].Readings[0], 0);
         EXPECT_EQ(c.Areas[3].Strength, 0.0f);
     }},
    {"cut_inside_a_float_keeps_the_bytes_that_are_there", Q31_Image(1).U32(80, 0x11223344).Cut(82).Bytes(), true,
     [](const R_Component& c) {
         // The bytes on file are 44 33, and the two that were cut off count as zero, which gives
         // 0x00003344. The bits are compared because the resulting float is a tiny number that is
         // hard to read.
         std::uint32_t bits;
         std::memcpy(&bits, &c.Strength_Avg, 4);
         EXPECT_EQ(bits, 0x00003344u);
     }},
    {"empty_file", std::string(), true,
     [](const R_Component& c) {
         // An empty stream is accepted as a record of zeros. The zero date word gives year 1980
         // with month 0 and day 0, because the parts are printed without checking that the date
         // exists.
         EXPECT_EQ(c.Component_Name, "");
         EXPECT_EQ(c.Component_Date, "1980-00-00");
         EXPECT_EQ(c.Area_Count(), 0u);
     }},
    {"name_of_eight_letters_keeps_seven", Q31_Image(1).Put(0, "ABCDEFGH").Bytes(), true,
     [](const R_Component& c) { EXPECT_EQ(c.Component_Name, "ABCDEFG"); }},
    {"name_ends_at_zero", Q31_Image(1).Put(0, std::string("AB\0DE", 5)).Bytes(), true,
     [](const R_Component& c) { EXPECT_EQ(c.Component_Name, "AB"); }},
    {"device_texts_fill_their_fields", Q31_Image(1).Put(20, "QM31A").Put(28, "87654321").Bytes(), true,
     [](const R_Component& c) {
         // The number fills all eight bytes from offset 28 with no end zero, so the reader has to
         // stop at the field's width. The name differs: it keeps at most seven of its eight bytes.
         EXPECT_EQ(c.Device_Type, "QM31A");
         EXPECT_EQ(c.Device_num, "87654321");
     }},
    {"eight_letter_device_type", Q31_Image(1).Put(20, "ABCDEFGH").Bytes(), true,
     [](const R_Component& c) { EXPECT_EQ(c.Device_Type, "ABCDEFGH"); }},
    {"grade_255_is_no_grade", Q31_Image(1).U8(62, 255).Bytes(), true,
     [](const R_Component& c) { EXPECT_EQ(c.Strength_Grade, 0u); }},
    {"grade_3", Q31_Image(1).U8(62, 3).Bytes(), true,
     [](const R_Component& c) { EXPECT_EQ(c.Strength_Grade, 3u); }},
    {"bytes_after_the_last_area_ignored", Q31_Image(1).U8(96, 5).Bytes() + std::string(2000, '\x7f'), true,
     [](const R_Component& c) {
         // The count decides how much is read, so 2000 more bytes neither add areas nor make the
         // import fail.
         EXPECT_EQ(c.Area_Count(), 1u);
         EXPECT_EQ(c.Areas[0].Readings[0], 5);
     }},
};

INSTANTIATE_TEST_SUITE_P(Files, Import_Cases, ::testing::ValuesIn(Import_Table),
                         [](const auto& info) { return std::string(info.param.name); });

struct Date_Case {
    std::uint32_t word;
    const char* text;
};

void PrintTo(const Date_Case& c, std::ostream* os)
{
    char word[16];
    // Prefix, eight digits and end mark need 11 of the 16 bytes. The cast makes the argument match
    // %X.
    std::snprintf(word, sizeof word, "0x%08X", static_cast<unsigned>(c.word));
    *os << word << " (" << c.text << ')';
}

class Date_Words : public ::testing::TestWithParam<Date_Case> {};

TEST_P(Date_Words, Give_Their_Text)
{
    EXPECT_EQ(Dev_Date_Text(GetParam().word), GetParam().text);
}

// The seven-bit year field covers 1980 to 2107. Month 15 in the last case is printed as it stands,
// so the text is not always a real date.
INSTANTIATE_TEST_SUITE_P(Cases, Date_Words, ::testing::Values(
    Date_Case{Date_Word(44, 3, 7), "2024-03-07"},
    Date_Case{Date_Word(44, 3, 7, 0xFFFF), "2024-03-07"},
    Date_Case{Date_Word(20, 1, 1), "2000-01-01"},
    Date_Case{Date_Word(119, 12, 31), "2099-12-31"},
    Date_Case{Date_Word(19, 12, 31), "1999-12-31"},     // before 2000: the real year
    Date_Case{Date_Word(0, 1, 1), "1980-01-01"},
    Date_Case{Date_Word(120, 1, 1), "2100-01-01"},     // after 2099: the real year
    Date_Case{Date_Word(127, 15, 31), "2107-15-31"}));

TEST(Dev_Record, Reader_Decodes_Little_Endian_Into_A_Packed_Record)
{
    // 0x58670000 is the word for 2024-03-07. Offset 96 + 16 is the first byte behind the sixteen
    // readings, where Reserved begins.
    std::string bytes = Q31_Image(1).U32(8, 0x58670000).U8(96 + 16, 0xAA).Bytes();
    std::istringstream in(bytes);
    _DEVCOMPONENT record;
    std::memset(&record, 0, sizeof record);
    ASSERT_TRUE(Read_Dev_Component(in, record));
    EXPECT_EQ(record.Dev_Date, 0x58670000u);
    EXPECT_EQ(record.Areas[0].Reserved[0], 0xAA);
    EXPECT_EQ(record.Areas_Number, 1);
}

TEST(Dev_Record, Round_Trip_Through_The_Record_Keeps_Values_And_Leaves_Other_Bytes)
{
    R_Component component;
    while (component.Area_Count() < 5)
        component.Add_Area();
    component.Strength_Grade = 5;
    component.Strength_Avg = 71.25f;
    // A NaN with a payload shows whether the value is copied bit by bit or changed on the way.
    component.Strength_Min = std::nanf("7");
    component.Strength_Sd = 1.5f;
    component.Strength_E = 68.0f;
    for (unsigned i = 0; i < 5; ++i) {
        component.Areas[i].Readings[0] = static_cast<std::uint8_t>(40 + i);
        component.Areas[i].Rebound_Avg = 45.0f + i;
        component.Areas[i].Strength = 70.0f + i;
    }

    _DEVCOMPONENT record;
    // Fills the record with a marker, so a byte that To_Dev_Record does not write can be
    // recognised by its 0x5A.
    std::memset(&record, 0x5A, sizeof record);
    // Eight bytes: seven letters and the end zero. Name and date are set by hand because
    // To_Dev_Record leaves them as they are in the record.
    std::memcpy(record.Dev_Name, "OLDNAME", 8);
    record.Dev_Date = Date_Word(30, 6, 9);
    ASSERT_TRUE(component.To_Dev_Record(record));
    // Five areas use slots 0 to 4, so slot 5 is the first that must still hold the marker.
    EXPECT_EQ(record.Areas[5].Readings[0], 0x5A);   // slots beyond the count untouched
    EXPECT_EQ(record.Areas[0].Reserved[0], 0x5A);
    EXPECT_EQ(record.Reserved_64[0], 0x5A);

    R_Component back;
    ASSERT_TRUE(back.From_Dev_Record(record));
    EXPECT_EQ(back.Component_Name, "OLDNAME");
    // Year field 30 is 1980 + 30 = 2010. This is the date put into the record, not the component's
    // own.
    EXPECT_EQ(back.Component_Date, "2010-06-09");
    EXPECT_EQ(back.Strength_Grade, 5u);
    EXPECT_EQ(back.Strength_Avg, 71.25f);
    std::uint32_t a, b;
    // NaN is unequal even to itself, so the two values can only be compared through their bits.
    std::memcpy(&a, &component.Strength_Min, 4);
    std::memcpy(&b, &back.Strength_Min, 4);
    EXPECT_EQ(a, b);   // bit for bit, NaN payload too
    EXPECT_EQ(back.Strength_E, 68.0f);
    ASSERT_EQ(back.Area_Count(), 5u);
    for (unsigned i = 0; i < 5; ++i) {
        EXPECT_EQ(back.Areas[i].Readings[0], 40 + i);
        EXPECT_EQ(back.Areas[i].Rebound_Avg, 45.0f + i);
        EXPECT_EQ(back.Areas[i].Strength, 70.0f + i);
    }
}

TEST(Dev_Record, A_Record_With_Too_Many_Areas_Converts_No_More_Than_The_Slots)
{
    _DEVCOMPONENT record;
    std::memset(&record, 0, sizeof record);
    // 200 fits in the count byte but not in the 50 slots. Import from a stream refuses such a
    // count, while this conversion cuts it down to 50 and succeeds.
    record.Areas_Number = 200;
    record.Areas[49].Readings[0] = 9;
    R_Component component;
    ASSERT_TRUE(component.From_Dev_Record(record));
    EXPECT_EQ(component.Area_Count(), 50u);
    EXPECT_EQ(component.Areas[49].Readings[0], 9);
}

}  // namespace
