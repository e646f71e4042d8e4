/*
 * Appends fields to one byte string through calls that return the builder, so a whole file image
 * can be written as a chain. The numeric and text calls end in raw appends, and Bytes gives a
 * reference that lives only as long as the builder.
 */
#pragma once
// Builds the bytes of a test fixture field by field, little-endian, as the files hold them.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class Byte_Builder {
public:
    Byte_Builder& U32(std::uint32_t v)
    {
        // Low byte first: 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<char>(v >> (8 * i)));
        return *this;
    }
    Byte_Builder& F32(float f)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return U32(bits);
    }
    Byte_Builder& U8(std::uint8_t v)
    {
        bytes_.push_back(static_cast<char>(v));
        return *this;
    }
    Byte_Builder& Raw(std::string_view raw)
    {
        bytes_.append(raw);
        return *this;
    }
    Byte_Builder& Text(std::string_view text)
    {
        // The length goes in front as four bytes, so "K" becomes 01 00 00 00 4B.
        U32(static_cast<std::uint32_t>(text.size()));
        return Raw(text);
    }
    Byte_Builder& Zeros(std::size_t count)
    {
        bytes_.append(count, '\0');
        return *this;
    }
    Byte_Builder& Cut(std::size_t size)
    {
        bytes_.resize(size);
        return *this;
    }
    const std::string& Bytes() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }

private:
    std::string bytes_;
};
