#include "dev_record.h"

#include <cstdio>
#include <istream>

#include "le_bytes.h"

namespace {

// Reads up to `size` bytes straight into a byte field; what the stream cannot supply keeps the
// record's bytes.
void Read_Field(std::istream& in, void* field, std::streamsize size)
{
    in.read(static_cast<char*>(field), size);
}

// Multi-byte fields are read through their little-endian image, so a field cut off by the end
// of the file takes the bytes that are there and keeps the rest of its old value. (The record
// is packed, so its fields are passed by value, never by reference.)
std::uint32_t Read_U32(std::istream& in, std::uint32_t old_value)
{
    unsigned char bytes[4];
    le::Put_U32(bytes, old_value);
    in.read(reinterpret_cast<char*>(bytes), 4);
    return le::Get_U32(bytes);
}

float Read_F32(std::istream& in, float old_value)
{
    return le::Bits_Float(Read_U32(in, le::Float_Bits(old_value)));
}

}  // namespace

void Read_Test_Area(std::istream& in, _TESTAREA& area)
{
    Read_Field(in, area.Readings, sizeof area.Readings);
    Read_Field(in, area.Reserved, sizeof area.Reserved);
    area.Rebound_Avg = Read_F32(in, area.Rebound_Avg);
    area.Strength = Read_F32(in, area.Strength);
}

bool Read_Dev_Component(std::istream& in, _DEVCOMPONENT& record)
{
    Read_Field(in, record.Dev_Name, sizeof record.Dev_Name);
    record.Dev_Date = Read_U32(in, record.Dev_Date);
    Read_Field(in, record.Reserved_12, sizeof record.Reserved_12);
    Read_Field(in, record.Device_Type, sizeof record.Device_Type);
    Read_Field(in, record.Device_num, sizeof record.Device_num);
    Read_Field(in, record.Reserved_36, sizeof record.Reserved_36);
    Read_Field(in, record.Reserved_44, sizeof record.Reserved_44);
    Read_Field(in, &record.Strength_Grade, 1);
    Read_Field(in, &record.Areas_Number, 1);
    if (record.Areas_Number > 50)
        return false;
    Read_Field(in, record.Reserved_64, sizeof record.Reserved_64);
    record.Strength_Avg = Read_F32(in, record.Strength_Avg);
    record.Strength_Min = Read_F32(in, record.Strength_Min);
    record.Strength_Sd = Read_F32(in, record.Strength_Sd);
    record.Strength_E = Read_F32(in, record.Strength_E);
    for (int i = 0; i < record.Areas_Number; ++i)
        Read_Test_Area(in, record.Areas[i]);
    return true;
}

std::string Dev_Date_Text(std::uint32_t dev_date)
{
    const unsigned year_field = dev_date >> 25;
    const unsigned month = (dev_date >> 21) & 0x0F;
    const unsigned day = (dev_date >> 16) & 0x1F;
    char text[16];
    if (year_field >= 20 && year_field <= 119)
        std::snprintf(text, sizeof text, "20%02u-%02u-%02u", year_field - 20, month, day);
    else
        std::snprintf(text, sizeof text, "%04u-%02u-%02u", 1980 + year_field, month, day);
    return text;
}
