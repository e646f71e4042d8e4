#include "platform/posix/file_attributes.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform::posix {
namespace {

bool Not_Supported(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP;
}

bool Owner_Kept(int copy, const struct stat& old)
{
    // The owner where this process may set it (the administrator), else at least the group.
    if (::fchown(copy, old.st_uid, old.st_gid) != 0)
        (void)::fchown(copy, static_cast<uid_t>(-1), old.st_gid);
    struct stat now {};
    return ::fstat(copy, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid;
}

// The access ACL, when the original has more entries than its mode shows.
bool Acl_Kept(int original, int copy)
{
    const int extended = ::acl_extended_fd(original);
    if (extended == 0 || (extended < 0 && Not_Supported(errno)))
        return true;
    if (extended < 0)
        return false;
    acl_t acl = ::acl_get_fd(original);
    if (acl == nullptr)
        return false;
    const bool kept = ::acl_set_fd(copy, acl) == 0;
    ::acl_free(acl);
    return kept;
}

bool Value_Of(int fd, const char* name, std::string& value)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::fgetxattr(fd, name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE)   // grown in between: ask again
            return false;
    }
    return false;
}

// Every extended attribute but the ACLs (Acl_Kept's). One the system gave the copy by itself
// with the same value (a security label) counts as kept.
bool Extended_Attributes_Kept(int original, int copy)
{
    const ssize_t size = ::flistxattr(original, nullptr, 0);
    if (size < 0)
        return Not_Supported(errno);
    std::vector<char> names(static_cast<std::size_t>(size) + 1, '\0');
    const ssize_t listed = ::flistxattr(original, names.data(), static_cast<std::size_t>(size));
    if (listed < 0)
        return false;
    for (const char* name = names.data(); name < names.data() + listed; name += std::strlen(name) + 1) {
        if (std::strcmp(name, "system.posix_acl_access") == 0 || std::strcmp(name, "system.posix_acl_default") == 0)
            continue;
        std::string value;
        if (!Value_Of(original, name, value)) {
            if (errno == ENODATA)   // removed meanwhile
                continue;
            return false;
        }
        if (::fsetxattr(copy, name, value.data(), value.size(), 0) != 0) {
            std::string given;
            if (!Value_Of(copy, name, given) || given != value)
                return false;
        }
    }
    return true;
}

}  // namespace

bool Copy_Attributes(int original, int copy, const struct stat& old)
{
    // chown clears set-id bits, so the mode comes after it; setting an ACL sets the group bits of
    // the mode to its mask, which the old mode already shows.
    return Owner_Kept(copy, old) && ::fchmod(copy, old.st_mode & 07777) == 0 && Acl_Kept(original, copy) &&
           Extended_Attributes_Kept(original, copy);
}

}  // namespace platform::posix
