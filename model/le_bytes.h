#pragma once
// Little-endian encoding of the integers and floats of the two binary formats. The byte order is
// spelled out with shifts, so the files read and write the same on any host; floats go through
// their bit pattern and come back bit for bit (NaN payloads included).

#include <bit>
#include <cstdint>
#include <istream>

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

// Reads up to `size` bytes as istream::read does (a failed stream reads nothing; a short read
// sets eofbit and failbit) and returns how many arrived. It goes to the stream buffer directly:
// the many small fields of a large project make the per-call overhead of read() noticeable.
inline std::size_t Read_Bytes(std::istream& in, void* to, std::size_t size)
{
    if (!in.good()) {
        in.setstate(std::ios::failbit);
        return 0;
    }
    const std::streamsize got = in.rdbuf()->sgetn(static_cast<char*>(to), static_cast<std::streamsize>(size));
    if (got < static_cast<std::streamsize>(size))
        in.setstate(std::ios::eofbit | std::ios::failbit);
    return static_cast<std::size_t>(got);
}

}  // namespace le
