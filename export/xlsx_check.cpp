/*
 * Reads a finished workbook back as a zip file and test-inflates its worksheets.
 * Worksheets_Are_Whole finds the end record, follows it to the central directory and collects the
 * offsets of the sheets; Inflates_To_End then unpacks each one, keeping only the end of its text.
 * Both share one input stream, so each clears its state and seeks to an absolute position before
 * reading an entry.
 */
#include "export/xlsx_check.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint32_t Central_Entry = 0x02014b50, Directory_End = 0x06054b50, Local_Entry = 0x04034b50;
constexpr std::uint32_t Zip64_Marker = 0xFFFFFFFF;

// Reads a little-endian number of up to four bytes, starting from the highest: 50 4B 03 04 gives
// 0x04034b50.
std::uint32_t Le(const unsigned char* p, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

// Inflates the raw deflate stream at offset; true when it ends cleanly and its text ends with tail.
bool Inflates_To_End(std::ifstream& in, std::uint32_t offset, std::string_view tail)
{
    // An earlier read that hit the end of the file leaves the fail bit set, and seekg would then
    // do nothing.
    in.clear();
    in.seekg(offset);
    unsigned char header[30];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || Le(header, 4) != Local_Entry)
        return false;
    // The data starts after the name and extra field, whose lengths come from this local header
    // because the central entry's extra field may differ in length.
    in.seekg(Le(header + 26, 2) + Le(header + 28, 2), std::ios::cur);
    // Negative window bits select raw deflate, as zip entries carry no zlib header.
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    std::array<unsigned char, 65536> input{}, output{};
    std::string last;   // the end of what was inflated so far
    int result = Z_OK;
    while (result == Z_OK) {
        if (stream.avail_in == 0) {
            in.read(reinterpret_cast<char*>(input.data()), input.size());
            stream.next_in = input.data();
            stream.avail_in = static_cast<uInt>(in.gcount());
            // The file ran out before the stream did; result is still Z_OK, so the final test
            // fails.
            if (stream.avail_in == 0)
                break;
        }
        stream.next_out = output.data();
        stream.avail_out = static_cast<uInt>(output.size());
        result = inflate(&stream, Z_NO_FLUSH);
        last.append(reinterpret_cast<const char*>(output.data()), output.size() - stream.avail_out);
        // The tail may straddle two output blocks, so some text is carried over. For the 12
        // characters of "</worksheet>", anything beyond 48 is cut back to the last 24.
        if (last.size() > 4 * tail.size())
            last.erase(0, last.size() - 2 * tail.size());
    }
    inflateEnd(&stream);
    while (!last.empty() && (last.back() == '\n' || last.back() == '\r'))
        last.pop_back();
    return result == Z_STREAM_END && last.ends_with(tail);
}

}  // namespace

bool Worksheets_Are_Whole(const std::filesystem::path& workbook)
{
    std::ifstream in(workbook, std::ios::binary);
    if (!in.is_open())
        return false;
    // The end record of the central directory: within the last 64 kB (its comment at most).
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::uint64_t>(in.tellg());
    // 65,557 is the 22-byte end record plus the longest comment, 65,535 bytes.
    const std::uint64_t window = std::min<std::uint64_t>(size, 65'557);
    std::vector<unsigned char> end(window);
    in.seekg(static_cast<std::streamoff>(size - window));
    if (!in.read(reinterpret_cast<char*>(end.data()), static_cast<std::streamsize>(window)))
        return false;
    // The search runs backwards from the last place where a whole record fits: a window of 100
    // bytes starts at 78.
    std::size_t at = window < 22 ? std::string::npos : window - 22;
    while (at != std::string::npos && Le(&end[at], 4) != Directory_End)
        at = at == 0 ? std::string::npos : at - 1;
    if (at == std::string::npos)
        return false;
    const std::uint32_t entries = Le(&end[at + 10], 2), directory = Le(&end[at + 16], 4);
    if (entries == 0xFFFF || directory == Zip64_Marker)
        return true;
    std::uint32_t position = directory;
    std::vector<std::uint32_t> sheets;
    for (std::uint32_t i = 0; i < entries; ++i) {
        unsigned char entry[46];
        in.clear();
        in.seekg(position);
        if (!in.read(reinterpret_cast<char*>(entry), sizeof entry) || Le(entry, 4) != Central_Entry)
            return false;
        const std::uint32_t name_length = Le(entry + 28, 2), extra = Le(entry + 30, 2), comment = Le(entry + 32, 2);
        std::string name(name_length, '\0');
        in.read(name.data(), name_length);
        const std::uint32_t offset = Le(entry + 42, 4);
        if (name.starts_with("xl/worksheets/sheet")) {
            if (offset == Zip64_Marker || Le(entry + 10, 2) != Z_DEFLATED)
                return true;   // beyond this reader, or stored: nothing to inflate
            sheets.push_back(offset);
        }
        // An entry is 46 fixed bytes plus three variable fields: "xl/worksheets/sheet1.xml" with
        // no extra field or comment takes 46 + 24 = 70.
        position += 46 + name_length + extra + comment;
    }
    for (const std::uint32_t offset : sheets)
        if (!Inflates_To_End(in, offset, "</worksheet>"))
            return false;
    // A directory that lists no worksheet does not pass as whole.
    return !sheets.empty();
}
