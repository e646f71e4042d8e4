#pragma once
// Work files that must not outlive their process: while a Removal_On_Signal lives, a signal that
// ends the process (interrupt, termination, hang-up, quit) first removes the named files and then
// their folder, and the process then ends as the signal would have ended it. A kill that cannot be
// caught leaves them; whoever works there next removes what a dead process left.
//
// One at a time in a process: a second, while the first lives, guards nothing.

#include <filesystem>
#include <vector>

class Removal_On_Signal {
public:
    Removal_On_Signal(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& files);
    ~Removal_On_Signal();
    Removal_On_Signal(const Removal_On_Signal&) = delete;
    Removal_On_Signal& operator=(const Removal_On_Signal&) = delete;

private:
    bool Armed = false;
};
