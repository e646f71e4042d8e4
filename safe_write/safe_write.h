#pragma once
// The one routine by which the program replaces a file's contents: the project file, the
// settings file and every export go through it, so a failed or interrupted save never leaves
// the named file cut off.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string_view>

#include "platform/file_replace.h"

namespace safe_write {

// Puts the new contents on the stream it is given; answers false when it could not.
using Writer = std::function<bool(std::ostream&)>;

using Save_State = platform::Replace_State;
using Save_Result = platform::Replace_Result;

// Replaces the contents of the file `target` names (through symbolic links) with what `write`
// puts out. What it answers:
// - Written: the whole new contents are in place and flushed to the disk;
// - Not_Written: the file holds what it held before the call (or, after an in-place save that was
//   killed, its last complete contents), and nothing is left behind;
// - Unconfirmed: the new contents went in, but a flush to the disk failed (an I/O error), so that
//   after a crash the file may hold the old or the new contents. Treat as a failed save.
// In_Place says the save was not atomic: it wrote into the file itself, because no temporary file
// could stand for it (several hard links, a folder that takes no new file, an owner, group, ACL
// or attribute the temporary could not be given, a rename the system refuses). A reader at that
// moment sees a mixture; a killed save leaves the old contents in a kept copy (see
// platform/posix/in_place_write.h), which the next save of the file, or Restore_Interrupted_Save,
// puts to use.
// `write` may be called more than once when a first kind of temporary file cannot be used; it
// must put out the same contents each time.
Save_Result Save_File(const std::filesystem::path& target, const Writer& write);
Save_Result Save_File(const std::filesystem::path& target, std::string_view bytes);

// The same, answering true only for Written.
bool Write_File(const std::filesystem::path& target, const Writer& write);
bool Write_File(const std::filesystem::path& target, std::string_view bytes);

// For a reader before it opens `target`: puts back the last complete contents where an in-place
// save of the file was killed part way; true when it did. False also when there was nothing to do.
bool Restore_Interrupted_Save(const std::filesystem::path& target);

}  // namespace safe_write
