// The project file: 21 header texts, the component count, then the component records.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <istream>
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

bool Rebound_Project::Load(std::istream& in, const Load_Progress& progress)
{
    try {
        for (auto text : Header_Texts)
            if (!(this->*text).Read(in))
                return false;
        unsigned char count_bytes[4];
        if (le::Read_Bytes(in, count_bytes, 4) != 4)
            return false;
        const std::uint32_t count = le::Get_U32(count_bytes);
        // The count is not trusted: the loop ends at the first record that cannot be read, so a
        // hostile count costs no more components than the file has bytes for.
        bool ok = true;
        for (std::uint32_t i = 0; i < count && ok; ++i) {
            R_Component* component = Add_Component();
            if (!component)
                return false;
            ok = component->Read(in);
            if (ok && progress && !progress(i + 1, count))
                return false;
        }
        return ok;
    } catch (...) {
        return false;
    }
}

bool Rebound_Project::Load(const fs::path& file_name, const Load_Progress& progress)
{
    try {
        // Only a plain file: opening a pipe or a device would block or read for ever.
        std::error_code error;
        if (!fs::is_regular_file(file_name, error))
            return false;
        // A large buffer keeps the number of read calls low for big projects. A text length
        // larger than the rest of the file is caught by the text reader, which asks the stream
        // how much is left before allocating.
        std::uintmax_t size = fs::file_size(file_name, error);
        if (error)
            size = 0;
        std::string buffer(static_cast<std::size_t>(std::clamp<std::uintmax_t>(size + 1, 4096, 256 * 1024)), '\0');
        std::ifstream in;
        in.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        in.open(file_name, std::ios::binary);
        if (!in.is_open())
            return false;
        return Load(in, progress);
    } catch (...) {
        return false;
    }
}
