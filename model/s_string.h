#pragma once
// The text type of every stored field: the bytes exactly as the files hold them (GBK).
// Conversion to Unicode happens only at the edges, through codec/gbk_codec.h.

#include <iosfwd>
#include <string>
#include <string_view>

class S_String : public std::string {
public:
    using std::string::string;
    S_String() = default;
    S_String(const std::string& text) : std::string(text) {}
    S_String(std::string&& text) : std::string(std::move(text)) {}
    S_String(std::string_view text) : std::string(text) {}
    S_String& operator=(const std::string& text) { std::string::operator=(text); return *this; }
    S_String& operator=(std::string&& text) { std::string::operator=(std::move(text)); return *this; }
    S_String& operator=(const char* text) { std::string::operator=(text); return *this; }

    // Project-file form: 32-bit little-endian byte count, then the bytes, no terminator.
    // Read keeps the old text when the bytes cannot be read, and cuts the text at its first zero byte.
    // A length larger than what is left of a seekable stream fails before anything is allocated.
    bool Read(std::istream& in);
    bool Write(std::ostream& out) const;
};
