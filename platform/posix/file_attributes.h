#pragma once
// What a file is besides its bytes, carried over to the temporary that replaces it.

#include <sys/stat.h>

namespace platform::posix {

// Gives the file `copy` the owner, group, mode, access ACL and extended attributes of the file
// `original`, whose status is `old`. False when any of them could not be given: the copy must then
// not replace the original, since a file handed to another owner, or stripped of an ACL entry,
// changes who may read and write it. Attributes this process cannot even see (the trusted.*
// ones, to anyone but the administrator) cannot be carried over.
bool Copy_Attributes(int original, int copy, const struct stat& old);

}  // namespace platform::posix
