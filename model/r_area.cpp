/*
 * Resets a test area and passes its fixed-size record through a stack buffer, leaving the layout
 * to record_codec; Read also hands over how many bytes arrived, so a short record can be refused.
 */
#include "r_area.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "record_codec.h"

void R_Area::Clear()
{
    Rebound_Avg = 0.0f;
    Strength = 0.0f;
    std::fill(std::begin(Readings), std::end(Readings), std::uint8_t{0});
}

bool R_Area::Read(std::istream& in)
{
    unsigned char bytes[record_codec::Area_Record_Size];
    return record_codec::Decode_Area(bytes, le::Read_Bytes(in, bytes, sizeof bytes), *this);
}

bool R_Area::Write(std::ostream& out) const
{
    unsigned char bytes[record_codec::Area_Record_Size];
    record_codec::Encode_Area(bytes, *this);
    out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    return static_cast<bool>(out);
}
