#pragma once
// Faults the safe-write tests put into system calls, for file systems and failures this machine
// does not have: the test program defines openat, flock and fsync itself, so the safe write it
// links calls these, which pass every other call straight to the kernel.

namespace system_call_faults {

// Set in the environment (CTest runs the whole suite once so): opening an unnamed temporary
// (O_TMPFILE) fails as on a file system without them, so every save takes a named temporary.
inline constexpr const char* No_Unnamed_Temporaries = "CORVANE_TEST_NO_TMPFILE";

extern bool No_Flock;             // flock fails as on a file system without it (ENOLCK)
extern bool Folder_Flush_Fails;   // fsync of a folder fails as on an I/O error (EIO)

}  // namespace system_call_faults
