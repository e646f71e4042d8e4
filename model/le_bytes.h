#pragma once
// Little-endian encoding of the integers and floats of the two binary formats. The byte order is
// spelled out with shifts, so the files read and write the same on any host; floats go through
// their bit pattern and come back bit for bit (NaN payloads included).

#include <bit>
#include <cstdint>

namespace le {

inline std::uint32_t Get_U32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

inline void Put_U32(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

inline std::uint32_t Float_Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
inline float Bits_Float(std::uint32_t v) { return std::bit_cast<float>(v); }

inline float Get_F32(const unsigned char* p) { return Bits_Float(Get_U32(p)); }
inline void Put_F32(unsigned char* p, float f) { Put_U32(p, Float_Bits(f)); }

}  // namespace le
