#pragma once
// The instrument's component record as stored in *.Q31 files and used as the engine's work record.
// In memory the fields hold host values; the reader decodes the little-endian file bytes field by
// field, so the layout below matches the file on any host.

#include <cstdint>
#include <iosfwd>
#include <string>

#pragma pack(push, 1)
struct _TESTAREA {
    std::uint8_t Readings[16];
    std::uint8_t Reserved[4];
    float Rebound_Avg;
    float Strength;
};

struct _DEVCOMPONENT {
    char Dev_Name[8];              // only bytes 0..6 count
    std::uint32_t Dev_Date;        // FAT date in the upper half: year-1980 (7 bits), month (4), day (5)
    std::uint8_t Reserved_12[8];
    char Device_Type[8];
    char Device_num[8];
    std::uint8_t Reserved_36[8];
    std::uint8_t Reserved_44[18];
    std::uint8_t Strength_Grade;   // 255: no grade, taken as 0
    std::uint8_t Areas_Number;     // at most 50
    std::uint8_t Reserved_64[16];
    float Strength_Avg;
    float Strength_Min;
    float Strength_Sd;
    float Strength_E;
    _TESTAREA Areas[50];
};
#pragma pack(pop)

static_assert(sizeof(_TESTAREA) == 28);
static_assert(sizeof(_DEVCOMPONENT) == 1496);

// Reads one record from a *.Q31 stream into a zero-filled record. Bytes the file cannot supply
// stay zero; false only when the area count exceeds 50 (nothing after byte 63 is read then).
bool Read_Dev_Component(std::istream& in, _DEVCOMPONENT& record);
void Read_Test_Area(std::istream& in, _TESTAREA& area);

// The date text of a date word: "20yy-mm-dd" for years 2000..2099, the four-digit year otherwise.
std::string Dev_Date_Text(std::uint32_t dev_date);
