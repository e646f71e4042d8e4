// Replaces a file's contents on Windows so that the named file holds either its old or its new
// contents, never a mixture:
// - the name is followed through symbolic links and junctions to the file it finally names,
//   which is written; the links stay links;
// - that file must be a plain file that may be written: a read-only file, a folder or a file
//   another program holds open without sharing writes (a table open in a spreadsheet program)
//   ends the save here, before anything is written;
// - the new contents go into a temporary file ".<name>.<number>.tmp" in the same folder, are
//   flushed (FlushFileBuffers) and then replace the target with ReplaceFileW, which keeps the
//   old file's attributes, security descriptor and creation time; a new file is moved into place
//   with MoveFileExW(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH). Windows has no
//   folder flush: NTFS journals the rename itself;
// - a temporary left by a killed save is removed by the next save of that file. A temporary whose
//   save still runs is open without delete sharing, so it cannot be removed by mistake.
#include "platform/file_replace.h"
#include "platform/sink_buffer.h"
#include "platform/temporary_name.h"

#include <windows.h>

#include <ostream>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace platform {
namespace {

// A handle closed with its scope.
class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle& operator=(Handle&& other) noexcept
    {
        Close();
        handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
        return *this;
    }
    HANDLE Get() const { return handle_; }
    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool Close()
    {
        const HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
        return handle == INVALID_HANDLE_VALUE || CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

// Writes all `size` bytes to the file, in pieces a single WriteFile takes.
bool Write_All(HANDLE file, const char* data, std::size_t size)
{
    while (size > 0) {
        DWORD written = 0;
        const DWORD piece = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        if (!WriteFile(file, data, piece, &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// The file a name finally stands for, through links and junctions; the name itself when it
// names nothing yet. False when the name exists but cannot be resolved.
bool Follow_Links(fs::path& path)
{
    Handle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND;
    }
    std::wstring final_name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(file.Get(), final_name.data(),
                                                       static_cast<DWORD>(final_name.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return false;
        if (length < final_name.size()) {
            final_name.resize(length);
            break;
        }
        final_name.resize(length + 1);
    }
    path = fs::path(final_name);
    return true;
}

void Remove_Stale_Temporaries(const fs::path& folder, const std::wstring& name)
{
    WIN32_FIND_DATAW found;
    const fs::path pattern = folder / (L"." + name + L".*.tmp");
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (Is_Temporary_Of(std::wstring(found.cFileName), name))
            DeleteFileW((folder / found.cFileName).c_str());   // fails for a save still running
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// The new contents into a fresh temporary beside the target, flushed; its name on success.
bool Write_Temporary(const fs::path& folder, const std::wstring& name, const Writer& write, fs::path& temporary)
{
    Handle file;
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        temporary = folder / Temporary_Name(name);
        file = Handle(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
        if (!file && GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    if (!file)
        return false;
    bool written = false;
    try {
        const HANDLE handle = file.Get();
        Sink_Buffer buffer([handle](const char* data, std::size_t size) { return Write_All(handle, data, size); });
        std::ostream out(&buffer);
        written = write(out);
        out.flush();
        written = written && out.good() && buffer.Ok();
    } catch (...) {
        written = false;
    }
    written = written && FlushFileBuffers(file.Get()) != 0;
    written = file.Close() && written;
    if (!written)
        DeleteFileW(temporary.c_str());
    return written;
}

}  // namespace

Replace_Result Replace_File(const fs::path& named, const Writer& write)
{
    constexpr Replace_Result Not_Written{Replace_State::Not_Written, false};
    fs::path target = named;
    if (!Follow_Links(target))
        return Not_Written;
    const std::wstring name = target.filename().wstring();
    if (name.empty() || name == L"." || name == L"..")
        return Not_Written;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(L".");

    // Opening the target for writing, with the sharing a save needs, is the permission check: a
    // read-only file, a folder, a device or a file held open by another program end it here.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists) {
        if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
            return Not_Written;
        Handle probe(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!probe || GetFileType(probe.Get()) != FILE_TYPE_DISK)
            return Not_Written;
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
        return Not_Written;
    }

    Remove_Stale_Temporaries(folder, name);
    fs::path temporary;
    if (!Write_Temporary(folder, name, write, temporary))
        return Not_Written;
    // ReplaceFileW keeps the old file's attributes; setting them on the temporary as well keeps
    // them where a replacement does not merge them (Wine's).
    constexpr DWORD Kept_Attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                      FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (exists && (attributes & Kept_Attributes))
        SetFileAttributesW(temporary.c_str(), attributes & Kept_Attributes);
    const bool replaced =
        exists ? ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                              nullptr) != 0
               : MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!replaced) {
        DeleteFileW(temporary.c_str());
        return Not_Written;
    }
    return {Replace_State::Written, false};
}

// Every save goes through a temporary here, so no save is ever cut off inside the file itself.
bool Restore_Interrupted(const fs::path&)
{
    return false;
}

}  // namespace platform
