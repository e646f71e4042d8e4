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

// What a replace came to; the promises are spelled out at safe_write::Save_File.
enum class Replace_State {
    Not_Written,   // the file holds its last complete contents; nothing is left behind
    Written,       // the new contents are in place and flushed to the disk
    Unconfirmed,   // the new contents went in, but a flush failed: after a crash either may be there
};

struct Replace_Result {
    Replace_State State = Replace_State::Not_Written;
    bool In_Place = false;   // written into the file itself, not atomically (a reader could see a mixture)
};

// Replaces the contents of the file `target` names with what `write` puts out. May throw; the
// caller catches.
Replace_Result Replace_File(const std::filesystem::path& target, const Writer& write);

// Puts back the last complete contents of the file `target` names where an in-place replace of
// it was cut off; true when it did.
bool Restore_Interrupted(const std::filesystem::path& target);

}  // namespace platform
