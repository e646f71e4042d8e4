// Replaces a file's contents so that the named file holds either its old or its new contents,
// never a mixture, and so that writing through the name behaves as writing the file would.
//
// The POSIX implementation:
// - the name is followed through symbolic links to the file it finally names, which is written;
//   the links stay links;
// - that file must be a regular file this process may write (it is opened for writing first) and
//   that has a write bit for someone: a file no one may write stays unwritten also for the
//   administrator, who may write anything. Or it is missing in an existing folder. Else nothing
//   is written;
// - the new contents go into a temporary file in the same folder: an unnamed one (O_TMPFILE)
//   where the file system offers it, else one named ".<name>.<number>.tmp" (a long name
//   shortened, see Short_Name) and held under an flock while its save runs. It gets the old
//   file's owner, group, mode, ACL and extended attributes, is flushed (fsync), renamed over the
//   target, and the folder is flushed too;
// - an unnamed temporary vanishes with a killed save; a named one (also the short-lived name an
//   unnamed one is linked under just before the rename) is unlocked once its process is gone,
//   and the next save of that file removes it;
// - the target is written in place (in_place_write.h: with a kept copy of the old bytes) where no
//   temporary can be made beside it, where it has several hard links, where the temporary cannot
//   be given its owner, group, ACL or attributes (another user saving into a shared folder), and
//   where the rename is refused (EPERM: a sticky folder; EBUSY: the file is a mount point).

#include "platform/file_replace.h"
#include "platform/temporary_name.h"

#include <string>
#include <system_error>
#include <vector>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/file_attributes.h"
#include "platform/posix/in_place_write.h"
#include "platform/posix/posix_file.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

using namespace posix;

// The file a name finally stands for: symbolic links are followed, a relative one from the
// folder it lies in. A name that does not exist (also the end of a dangling link) is the answer.
bool Follow_Links(fs::path& path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return true;
        std::error_code error;
        const fs::path link = fs::read_symlink(path, error);
        if (error)
            return false;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return false;   // a loop of links
}

// Removes the temporaries of earlier saves of `name` whose process is gone (their flock is free).
void Remove_Stale_Temporaries(int folder, const std::string& name)
{
    const int listing_fd = ::dup(folder);
    if (listing_fd < 0)
        return;
    DIR* listing = ::fdopendir(listing_fd);
    if (listing == nullptr) {
        ::close(listing_fd);
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(listing))
        if (Is_Temporary_Of(std::string(entry->d_name), Short_Name(name)))
            stale.emplace_back(entry->d_name);
    ::closedir(listing);
    for (const std::string& entry : stale) {
        Fd file(Open_At(folder, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
        struct stat status {};
        if (file && ::fstat(file.Get(), &status) == 0 && S_ISREG(status.st_mode) &&
            ::flock(file.Get(), LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folder, entry.c_str(), 0);
    }
}

// Creates a named temporary beside the target, locked. Another save's clean-up may remove a
// just-created file before its lock is taken; the file is then unlinked and a new name is tried.
Fd Make_Named_Temporary(int folder, const std::string& name, mode_t mode, std::string& temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = Temporary_Name(Short_Name(name));
        Fd file(Open_At(folder, temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, mode));
        if (!file) {
            if (errno == EEXIST)
                continue;
            break;
        }
        if (::flock(file.Get(), LOCK_EX) != 0)
            return file;   // no locks on this file system: no clean-up can take it either
        struct stat status {};
        if (::fstat(file.Get(), &status) == 0 && status.st_nlink > 0)
            return file;
    }
    temporary.clear();
    return Fd();
}

// Gives an unnamed temporary a name beside the target so that it can be renamed over it.
bool Link_Unnamed(int file, int folder, const std::string& name, std::string& temporary)
{
    const std::string self = "/proc/self/fd/" + std::to_string(file);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = Temporary_Name(Short_Name(name));
        if (::linkat(file, "", folder, temporary.c_str(), AT_EMPTY_PATH) == 0 ||
            ::linkat(AT_FDCWD, self.c_str(), folder, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    temporary.clear();
    return false;
}

// What one attempt through a temporary came to. Renamed: the new file is in place, its folder
// flushed or (Renamed_Unconfirmed) not; Keep_In_Place: a temporary cannot stand for this file.
enum class Outcome { Renamed, Renamed_Unconfirmed, Failed, No_Temporary, Try_Named, Keep_In_Place };

// One attempt through a temporary file: unnamed or named.
Outcome Write_Through_Temporary(int folder, const std::string& name, int existing, const struct stat* old,
                                bool unnamed, const Writer& write)
{
    // A new file gets what creating it directly would give (0666 less the umask); an existing
    // one's mode is set below, so its temporary starts closed to others.
    const mode_t mode = old ? 0600 : 0666;
    std::string temporary;
    Fd file;
#ifdef O_TMPFILE
    if (unnamed) {
        file = Fd(Open_At(folder, ".", O_TMPFILE | O_RDWR, mode));
        if (!file)
            return Outcome::Try_Named;   // a file system without unnamed temporaries, or no room
        if (::flock(file.Get(), LOCK_EX) != 0)
            return Outcome::Try_Named;
    }
#else
    if (unnamed)
        return Outcome::Try_Named;
#endif
    if (!unnamed) {
        file = Make_Named_Temporary(folder, name, mode, temporary);
        if (!file)
            return Outcome::No_Temporary;
    }
    const auto fail = [&](Outcome outcome) {
        if (!temporary.empty())
            ::unlinkat(folder, temporary.c_str(), 0);
        return outcome;
    };
    try {
        if (old && !Copy_Attributes(existing, file.Get(), *old))
            return fail(Outcome::Keep_In_Place);
        if (!Write_Contents(file.Get(), write) || !Flush(file.Get()))
            return fail(Outcome::Failed);
        if (unnamed && !Link_Unnamed(file.Get(), folder, name, temporary))
            return fail(Outcome::Try_Named);
        if (::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0)
            return fail(errno == EPERM || errno == EBUSY ? Outcome::Keep_In_Place : Outcome::Failed);
        temporary.clear();
        // The new file is in place now; only a flushed folder entry makes that last.
        return Flush(folder) ? Outcome::Renamed : Outcome::Renamed_Unconfirmed;
    } catch (...) {
        return fail(Outcome::Failed);
    }
}

// The file a save writes, opened: for reading too where that is allowed, since an in-place save
// keeps a copy of the old bytes first.
struct Target {
    fs::path path;   // links followed
    std::string name;
    Fd file;          // not open: no such file
    struct stat status {};
};

// False when the name cannot be saved to: see the list at the top of this file.
bool Open_Target(const fs::path& named, Target& target)
{
    target.path = named;
    if (!Follow_Links(target.path))
        return false;
    target.name = target.path.filename().string();
    if (target.name.empty() || target.name == "." || target.name == "..")
        return false;
    // Opening the target for writing is the permission check: a file the user may not write, a
    // read-only mount, a folder, a pipe or a device end the save here, before anything is written.
    const int flags = O_NONBLOCK | O_NOCTTY;
    target.file = Fd(Open_At(AT_FDCWD, target.path.c_str(), O_RDWR | flags));
    if (!target.file && errno == EACCES)
        target.file = Fd(Open_At(AT_FDCWD, target.path.c_str(), O_WRONLY | flags));
    if (!target.file)
        return errno == ENOENT;
    return ::fstat(target.file.Get(), &target.status) == 0 && S_ISREG(target.status.st_mode) &&
           (target.status.st_mode & 0222) != 0;
}

Fd Open_Folder(const Target& target)
{
    const fs::path folder = target.path.has_parent_path() ? target.path.parent_path() : fs::path(".");
    return Fd(Open_At(AT_FDCWD, folder.c_str(), O_RDONLY | O_DIRECTORY));
}

Replace_Result Write_Posix(const fs::path& named, const Writer& write)
{
    Target target;
    if (!Open_Target(named, target))
        return {};
    const bool existing = static_cast<bool>(target.file);
    const struct stat* old = existing ? &target.status : nullptr;
    Fd folder = Open_Folder(target);
    const auto in_place = [&] {
        return existing ? Write_In_Place(target.file.Get(), folder.Get(), target.name, *old, write) : Replace_Result{};
    };
    if (!folder || (existing && old->st_nlink > 1))   // a rename would cut the file off from its other names
        return in_place();

    Remove_Stale_Temporaries(folder.Get(), target.name);
    Outcome outcome = Write_Through_Temporary(folder.Get(), target.name, target.file.Get(), old, true, write);
    if (outcome == Outcome::Try_Named)
        outcome = Write_Through_Temporary(folder.Get(), target.name, target.file.Get(), old, false, write);
    switch (outcome) {
    case Outcome::No_Temporary:
    case Outcome::Keep_In_Place:
        return in_place();
    case Outcome::Renamed:
    case Outcome::Renamed_Unconfirmed:
        if (existing)   // a killed in-place save's copy of the file just replaced
            Remove_Kept_Copy(target.file.Get(), folder.Get(), target.name, *old);
        return {outcome == Outcome::Renamed ? Replace_State::Written : Replace_State::Unconfirmed, false};
    default:
        return {};
    }
}

}  // namespace

Replace_Result Replace_File(const fs::path& target, const Writer& write)
{
    return Write_Posix(target, write);
}

bool Restore_Interrupted(const fs::path& named)
{
    Target target;
    if (!Open_Target(named, target) || !target.file)
        return false;
    Fd folder = Open_Folder(target);
    return Restore_In_Place(target.file.Get(), folder.Get(), target.name);
}

}  // namespace platform
