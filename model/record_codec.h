#pragma once
// Shared pieces of the project-file record form: appending fields to a write buffer and
// decoding fields from the bytes a read delivered or from a whole file in memory. Writers build a whole record in memory and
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
class S_String;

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

// The part of a file's bytes not yet decoded. Every decoder tests the bytes it needs against
// Left before it reads them.
struct Byte_Span {
    const unsigned char* At = nullptr;
    std::size_t Left = 0;

    void Skip(std::size_t count)
    {
        At += count;
        Left -= count;
    }
};

// The fixed fields of a component record (four results, grade, area count, flag) from the first
// `available` of their bytes, each taken over only when all of its bytes are there. False when
// the record ends there or its area count is above the slots (the count is then not taken).
inline constexpr std::size_t Component_Fixed_Size = 4 * 4 + 4 + 4 + 1;
inline constexpr std::size_t Component_Text_Count = 9;
// A record of empty texts and no area: what each component costs the file at the least.
inline constexpr std::size_t Least_Component_Size = Component_Text_Count * 4 + Component_Fixed_Size;
enum class Fixed_Fields { Complete, Short, Too_Many_Areas };
Fixed_Fields Decode_Fixed_Fields(const unsigned char* bytes, std::size_t available, R_Component& component);

// The component's areas from the first `available` of their bytes; true when all arrived.
bool Decode_Areas(const unsigned char* bytes, std::size_t available, R_Component& component);

// The same decoding as S_String::Read and R_Component::Read, from bytes in memory: a text or
// field that is not all there is not taken over, and false ends the file.
bool Decode_Text(Byte_Span& bytes, S_String& text);
bool Decode_Component(Byte_Span& bytes, R_Component& component);

// Appends a component's whole project-file record; false when it cannot be stored (more areas
// than the slots, a text too long for its length field).
bool Append_Component(std::string& buffer, const R_Component& component);

}  // namespace record_codec
