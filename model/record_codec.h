#pragma once
// Shared pieces of the project-file record form: appending fields to a write buffer and
// decoding an area from the bytes a read delivered. Writers build a whole record in memory and
// hand it to the stream in one call; readers fetch a run of fixed-size fields in one call and
// decode only the fields that arrived complete, which gives the same result as reading field
// by field and stopping at the first short one.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "le_bytes.h"
#include "r_area.h"

class R_Component;

namespace record_codec {

inline constexpr std::size_t Area_Record_Size = 24;

inline void Append_U32(std::string& buffer, std::uint32_t value)
{
    unsigned char bytes[4];
    le::Put_U32(bytes, value);
    buffer.append(reinterpret_cast<const char*>(bytes), 4);
}

inline void Append_F32(std::string& buffer, float value) { Append_U32(buffer, le::Float_Bits(value)); }

// False when the text is too long for its 32-bit length.
inline bool Append_Text(std::string& buffer, const std::string& text)
{
    if (text.size() > UINT32_MAX)
        return false;
    Append_U32(buffer, static_cast<std::uint32_t>(text.size()));
    buffer.append(text);
    return true;
}

inline void Encode_Area(unsigned char* bytes, const R_Area& area)
{
    le::Put_F32(bytes, area.Rebound_Avg);
    le::Put_F32(bytes + 4, area.Strength);
    std::memcpy(bytes + 8, area.Readings, Readings_Per_Area);
}

inline void Append_Area(std::string& buffer, const R_Area& area)
{
    unsigned char bytes[Area_Record_Size];
    Encode_Area(bytes, area);
    buffer.append(reinterpret_cast<const char*>(bytes), Area_Record_Size);
}

// Takes over the fields of one area record that lie complete within the first `available`
// bytes; true when the whole record was there.
inline bool Decode_Area(const unsigned char* bytes, std::size_t available, R_Area& area)
{
    if (available >= Area_Record_Size) {
        area.Rebound_Avg = le::Get_F32(bytes);
        area.Strength = le::Get_F32(bytes + 4);
        std::memcpy(area.Readings, bytes + 8, Readings_Per_Area);
        return true;
    }
    if (available >= 4)
        area.Rebound_Avg = le::Get_F32(bytes);
    if (available >= 8)
        area.Strength = le::Get_F32(bytes + 4);
    for (std::size_t i = 0; i < Readings_Per_Area && 8 + i < available; ++i)
        area.Readings[i] = bytes[8 + i];
    return false;
}

// Appends a component's whole project-file record; false when it cannot be stored (more areas
// than the slots, a text too long for its length field).
bool Append_Component(std::string& buffer, const R_Component& component);

}  // namespace record_codec
