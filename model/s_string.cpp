#include "s_string.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>

#include "le_bytes.h"
#include "record_codec.h"

namespace {

constexpr std::streamsize Chunk_Size = 64 * 1024;

// How many bytes are left in the stream, or -1 when that cannot be told (a stream that
// cannot seek). Leaves the read position where it was.
std::streamoff Remaining_Bytes(std::istream& in)
{
    const std::streampos here = in.tellg();
    if (here == std::streampos(-1))
        return -1;
    in.seekg(0, std::ios::end);
    const std::streampos end = in.tellg();
    in.seekg(here);
    if (end == std::streampos(-1) || !in) {
        in.clear();
        in.seekg(here);
        return -1;
    }
    return end - here;
}

// Reads exactly `length` bytes into `bytes`; allocates no more than the stream delivers.
bool Read_Exactly(std::istream& in, std::uint32_t length, std::string& bytes)
{
    const std::streamsize wanted = length;
    std::streamsize known = in.rdbuf()->in_avail();
    if (known < 0) {               // the stream says nothing more will come
        in.setstate(std::ios::failbit | std::ios::eofbit);
        return false;
    }
    if (known < wanted) {
        const std::streamoff left = Remaining_Bytes(in);
        if (left >= 0 && left < wanted) {
            in.setstate(std::ios::failbit);
            return false;
        }
        if (left >= 0)
            known = wanted;
    }
    if (known >= wanted) {
        bytes.resize(static_cast<std::size_t>(wanted));
        return le::Read_Bytes(in, bytes.data(), bytes.size()) == bytes.size();
    }
    // Not seekable: grow the text chunk by chunk as bytes actually arrive.
    bytes.clear();
    while (static_cast<std::streamsize>(bytes.size()) < wanted) {
        const std::size_t done = bytes.size();
        const std::streamsize step = std::min(Chunk_Size, wanted - static_cast<std::streamsize>(done));
        bytes.resize(done + static_cast<std::size_t>(step));
        if (le::Read_Bytes(in, bytes.data() + done, static_cast<std::size_t>(step)) != static_cast<std::size_t>(step))
            return false;
    }
    return true;
}

}  // namespace

namespace {

// The text up to its first zero byte.
std::size_t Length_Before_Zero(const char* bytes, std::size_t size)
{
    const void* zero = std::memchr(bytes, '\0', size);
    return zero == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(zero) - bytes);
}

}  // namespace

bool record_codec::Decode_Text(Byte_Span& bytes, S_String& text)
{
    if (bytes.Left < 4)
        return false;
    const std::uint32_t length = le::Get_U32(bytes.At);
    if (bytes.Left - 4 < length)
        return false;
    const char* first = reinterpret_cast<const char*>(bytes.At + 4);
    text.assign(first, Length_Before_Zero(first, length));
    bytes.Skip(4 + static_cast<std::size_t>(length));
    return true;
}

bool S_String::Read(std::istream& in)
{
    unsigned char length_bytes[4];
    if (le::Read_Bytes(in, length_bytes, 4) != 4)
        return false;
    const std::uint32_t length = le::Get_U32(length_bytes);
    std::string bytes;
    if (length != 0 && !Read_Exactly(in, length, bytes))
        return false;
    bytes.resize(Length_Before_Zero(bytes.data(), bytes.size()));
    assign(std::move(bytes));
    return true;
}

bool S_String::Write(std::ostream& out) const
{
    if (size() > UINT32_MAX)
        return false;
    unsigned char length_bytes[4];
    le::Put_U32(length_bytes, static_cast<std::uint32_t>(size()));
    out.write(reinterpret_cast<const char*>(length_bytes), 4);
    if (!out)
        return false;
    out.write(data(), static_cast<std::streamsize>(size()));
    return static_cast<bool>(out);
}
