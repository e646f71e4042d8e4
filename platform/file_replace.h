#pragma once
// The operating system's part of the safe write: replacing a file's contents so that the named
// file holds either its old or its new contents. One implementation per system family lives in
// platform/posix and platform/windows; safe_write/ is the interface the program calls.

#include <filesystem>
#include <functional>
#include <iosfwd>

namespace platform {

// Puts the new contents on the stream it is given; answers false when it could not.
using Writer = std::function<bool(std::ostream&)>;

// Replaces the contents of the file `target` names with what `write` puts out; the promises
// are those of safe_write::Write_File. May throw; the caller catches.
bool Replace_File(const std::filesystem::path& target, const Writer& write);

}  // namespace platform
