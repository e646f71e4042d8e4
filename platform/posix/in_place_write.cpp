#include "platform/posix/in_place_write.h"

#include <sstream>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/posix/posix_file.h"

namespace platform::posix {
namespace {

constexpr const char* Shared_Folder = "/var/tmp";   // kept over a restart, unlike /tmp

// One place a kept copy may lie: a folder and the copy's name in it, without its ending: ".old"
// once complete, ".part" while it is being made, so that a save killed then leaves no copy
// that looks complete.
struct Place {
    int folder;
    std::string stem;
    std::string Entry() const { return stem + ".old"; }
    std::string Part() const { return stem + ".part"; }
};

// The places a copy of the file `old` is looked for and made in, in this order.
std::vector<Place> Places(int folder, const std::string& name, const struct stat& old, Fd& shared)
{
    std::vector<Place> places;
    if (folder >= 0)
        places.push_back({folder, "." + Short_Name(name) + "." + std::to_string(old.st_ino)});
    shared = Fd(Open_At(AT_FDCWD, Shared_Folder, O_RDONLY | O_DIRECTORY));
    if (shared)
        places.push_back({shared.Get(), "corvane-" + std::to_string(::geteuid()) + "-" + std::to_string(old.st_dev) +
                                            "-" + std::to_string(old.st_ino)});
    return places;
}

// A kept copy: where it lies and the file open.
struct Kept_Copy {
    Place place{-1, {}};
    Fd file;
};

// Opens a copy a killed save left: a plain file of this user's own, never one another user put
// under that name.
bool Find_Copy(const std::vector<Place>& places, Kept_Copy& copy)
{
    for (const Place& place : places) {
        Fd file(Open_At(place.folder, place.Entry().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
        struct stat status {};
        if (file && ::fstat(file.Get(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
            status.st_nlink == 1) {
            copy.place = place;
            copy.file = std::move(file);
            return true;
        }
    }
    return false;
}

// Keeps the target's bytes in a new copy, flushed with its folder entry, in the first place
// that takes it. The caller holds the lock on the target, so a part found is a killed save's.
bool Make_Copy(int target, const std::vector<Place>& places, Kept_Copy& copy)
{
    std::string old_bytes;
    if (!Read_All(target, old_bytes))
        return false;
    for (const Place& place : places) {
        const std::string part = place.Part();
        ::unlinkat(place.folder, part.c_str(), 0);
        Fd file(Open_At(place.folder, part.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, 0600));
        if (!file)
            continue;
        if (Write_All(file.Get(), old_bytes.data(), old_bytes.size()) && Flush(file.Get()) &&
            ::renameat(place.folder, part.c_str(), place.folder, place.Entry().c_str()) == 0) {
            copy.place = place;
            copy.file = std::move(file);
            if (Flush(place.folder))
                return true;
            ::unlinkat(place.folder, place.Entry().c_str(), 0);
            continue;
        }
        ::unlinkat(place.folder, part.c_str(), 0);
    }
    return false;
}

// Removes the copy; only a flushed folder makes sure it does not come back after a power cut,
// when it would put the old bytes back over the confirmed new ones.
bool Remove(const Kept_Copy& copy)
{
    return ::unlinkat(copy.place.folder, copy.place.Entry().c_str(), 0) == 0 && Flush(copy.place.folder);
}

// Parts of copies whose making a kill cut off; only while holding the target's lock.
void Remove_Parts(const std::vector<Place>& places)
{
    for (const Place& place : places)
        ::unlinkat(place.folder, place.Part().c_str(), 0);
}

bool Put_Back(int target, const Kept_Copy& copy)
{
    std::string kept;
    return Read_All(copy.file.Get(), kept) && Overwrite(target, kept) && Remove(copy);
}

}  // namespace

Replace_Result Write_In_Place(int target, int folder, const std::string& name, const struct stat& old,
                              const Writer& write)
{
    std::ostringstream memory;
    if (!write(memory) || !memory)
        return {};
    const std::string bytes = std::move(memory).str();
    // Two saves in place at once would mix their bytes. Held, the lock also means any copy
    // found is a killed save's.
    if (Lock(target) == Lock_State::Busy)
        return {};
    Fd shared;
    const std::vector<Place> places = Places(folder, name, old, shared);
    Kept_Copy copy;
    if (!Find_Copy(places, copy) && !Make_Copy(target, places, copy))
        return {};
    if (!Overwrite(target, bytes)) {
        if (Put_Back(target, copy))
            return {};
        return {Replace_State::Unconfirmed, true};   // the copy stays for Restore_In_Place
    }
    return {Remove(copy) ? Replace_State::Written : Replace_State::Unconfirmed, true};
}

bool Restore_In_Place(int target, int folder, const std::string& name)
{
    struct stat old {};
    if (::fstat(target, &old) != 0 || Lock(target) == Lock_State::Busy)
        return false;
    Fd shared;
    Kept_Copy copy;
    return Find_Copy(Places(folder, name, old, shared), copy) && Put_Back(target, copy);
}

void Remove_Kept_Copy(int target, int folder, const std::string& name, const struct stat& old)
{
    if (::flock(target, LOCK_EX | LOCK_NB) != 0)   // an in-place save of it still running, or no flock
        return;
    Fd shared;
    const std::vector<Place> places = Places(folder, name, old, shared);
    Remove_Parts(places);
    Kept_Copy copy;
    if (Find_Copy(places, copy))
        ::unlinkat(copy.place.folder, copy.place.Entry().c_str(), 0);
}

}  // namespace platform::posix
