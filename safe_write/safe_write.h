#pragma once
// The one routine by which the program replaces a file's contents: the project file, the
// settings file and every export go through it, so a failed or interrupted save never leaves
// the named file cut off.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string_view>

namespace safe_write {

// Puts the new contents on the stream it is given; answers false when it could not.
using Writer = std::function<bool(std::ostream&)>;

// Replaces the contents of the file `target` names (through symbolic links) with what `write`
// puts out. Answers true only when the whole new contents are in place and flushed to the disk.
// On false the old file is as it was and nothing is left behind; the one exception is a file that
// has to be written in place (see platform/posix/safe_write_posix.cpp) when the disk fails part
// way. `write` may be called a second time when a first kind of temporary file cannot be used; it
// must put out the same contents each time.
bool Write_File(const std::filesystem::path& target, const Writer& write);

// The same for contents already in memory.
bool Write_File(const std::filesystem::path& target, std::string_view bytes);

}  // namespace safe_write
