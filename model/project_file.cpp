// The project file: 21 header texts, the component count, then the component records.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>

#include "le_bytes.h"
#include "record_codec.h"
#include "rebound_project.h"
#include "safe_write/safe_write.h"

namespace fs = std::filesystem;

bool Rebound_Project::Save(std::ostream& out) const
{
    try {
        for (auto text : Header_Texts)
            if (!(this->*text).Write(out))
                return false;
        if (Components.size() > UINT32_MAX)
            return false;
        unsigned char count[4];
        le::Put_U32(count, static_cast<std::uint32_t>(Components.size()));
        out.write(reinterpret_cast<const char*>(count), 4);
        if (!out)
            return false;
        // Components are gathered into blocks of about Block_Size bytes, each handed to the
        // stream in one call: a file stream writes a large block straight through, so the
        // number of write calls stays small whatever the project's size.
        constexpr std::size_t Block_Size = 256 * 1024;
        std::string block;
        block.reserve(Block_Size + 4096);
        for (const auto& component : Components) {
            if (!record_codec::Append_Component(block, *component))
                return false;
            if (block.size() >= Block_Size) {
                out.write(block.data(), static_cast<std::streamsize>(block.size()));
                if (!out)
                    return false;
                block.clear();
            }
        }
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
        return static_cast<bool>(out);
    } catch (...) {
        return false;
    }
}

bool Rebound_Project::Save(const fs::path& file_name) const
{
    return safe_write::Write_File(file_name, [this](std::ostream& out) { return Save(out); });
}

namespace {

// A file's whole contents. The bytes are not cleared before the read overwrites them.
struct File_Bytes {
    std::unique_ptr<char[]> Data;
    std::size_t Size = 0;
};

// Everything the stream still holds, in as few calls as it allows: a file stream hands a large
// request straight to the system. `expected` is only a hint (a stream of unknown length, a file
// that changed), and the buffer grows only with what actually arrives.
bool Read_All(std::istream& in, std::size_t expected, File_Bytes& bytes)
{
    constexpr std::size_t Least_Request = 64 * 1024;
    std::size_t capacity = std::max(expected, Least_Request);
    bytes.Data = std::make_unique_for_overwrite<char[]>(capacity);
    bytes.Size = 0;
    for (;;) {
        in.read(bytes.Data.get() + bytes.Size, static_cast<std::streamsize>(capacity - bytes.Size));
        bytes.Size += static_cast<std::size_t>(in.gcount());
        if (bytes.Size < capacity || in.peek() == std::char_traits<char>::eof())
            return !in.bad();
        capacity *= 2;
        auto larger = std::make_unique_for_overwrite<char[]>(capacity);
        std::memcpy(larger.get(), bytes.Data.get(), bytes.Size);
        bytes.Data = std::move(larger);
    }
}

}  // namespace

bool Rebound_Project::Load(std::istream& in, const Load_Progress& progress)
{
    try {
        // The file is decoded from memory: reading it whole costs one call, and each field only
        // a test of the bytes left. The buffer grows with what actually arrives, so a hostile
        // length costs nothing.
        File_Bytes bytes;
        return Read_All(in, 0, bytes) && Decode(bytes.Data.get(), bytes.Size, progress);
    } catch (...) {
        return false;
    }
}

bool Rebound_Project::Decode(const char* file_bytes, std::size_t size, const Load_Progress& progress)
{
    record_codec::Byte_Span bytes{reinterpret_cast<const unsigned char*>(file_bytes), size};
    for (auto text : Header_Texts)
        if (!record_codec::Decode_Text(bytes, this->*text))
            return false;
    if (bytes.Left < 4)
        return false;
    const std::uint32_t count = le::Get_U32(bytes.At);
    bytes.Skip(4);
    // The count is not trusted: the loop ends at the first record that cannot be read, so a
    // hostile count costs no more components than the file has bytes for.
    Components.reserve(Components.size() + std::min<std::size_t>(count, bytes.Left / record_codec::Least_Component_Size));
    for (std::uint32_t i = 0; i < count; ++i) {
        R_Component* component = Add_Component();
        if (!component || !record_codec::Decode_Component(bytes, *component))
            return false;
        if (progress && !progress(i + 1, count))
            return false;
    }
    // The file ends right after its last component. Bytes beyond it (a file damaged by a write
    // cut short, zeros written over its end) mean that the count and the records cannot be
    // trusted, so the file is refused rather than read as a project it never was.
    return bytes.Left == 0;
}

bool Rebound_Project::Load(const fs::path& file_name, const Load_Progress& progress)
{
    try {
        // Only a plain file: opening a pipe or a device would block or read for ever.
        std::error_code error;
        if (!fs::is_regular_file(file_name, error))
            return false;
        std::uintmax_t size = fs::file_size(file_name, error);
        if (error)
            size = 0;
        std::ifstream in(file_name, std::ios::binary);
        if (!in.is_open())
            return false;
        File_Bytes bytes;
        return Read_All(in, static_cast<std::size_t>(size), bytes) && Decode(bytes.Data.get(), bytes.Size, progress);
    } catch (...) {
        return false;
    }
}
