#pragma once
// Writing a file's own bytes where no temporary can replace it (several hard links, no temporary
// possible, an owner or attribute the temporary cannot be given, a rename the system refuses).
//
// Not atomic: while the new bytes are being written a reader sees a mixture. So that a killed
// save (or a power cut) still leaves the old or the new contents, the old bytes are first kept in
// a copy, flushed, beside the file as ".<name>.<inode>.old", or where the folder takes no new file
// in "/var/tmp/corvane-<user>-<device>-<inode>.old" (made as ".part" and renamed once complete,
// so a save killed while making it leaves nothing that looks complete); the copy is removed once
// the new bytes are flushed. Where no copy can be made the save is refused. The copy is this
// user's only (0600).
//
// A copy found for the file is a killed save's (the flock on the file is free; on a file system
// without flock there is no telling, and it is taken as one): it holds what the file last held
// complete. The next in-place save of the file through that name keeps it as its own copy, a
// save through a temporary removes it once the file is replaced, and Restore_In_Place puts it
// back for a reader. A copy is found through the name it was made for (and the file's inode),
// so a reader of another hard link of the file does not see it.

#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "platform/file_replace.h"

namespace platform::posix {

// `target` is the file open for reading and writing, `old` its status, `folder` the folder its
// name `name` lies in (-1 when that cannot be opened).
Replace_Result Write_In_Place(int target, int folder, const std::string& name, const struct stat& old,
                              const Writer& write);

// Puts back the contents a killed in-place save kept; true when there was such a copy and it is
// back in the file.
bool Restore_In_Place(int target, int folder, const std::string& name);

// Removes the kept copy of the file `old` describes (open as `target`) once a rename has
// replaced that file.
void Remove_Kept_Copy(int target, int folder, const std::string& name, const struct stat& old);

}  // namespace platform::posix
