#pragma once
// The scratch folder the safe-write tests work in, and what they look at in it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "safe_write/safe_write.h"

namespace fs = std::filesystem;

const std::string Old_Contents = "the old contents\n";
const std::string New_Contents = "the new contents, longer than the old ones\n";

class Safe_Write : public testing::Test {
public:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("corvane_safe_write_" + std::to_string(::getpid()) + "_" + std::string(info->name()));
        Make_Writable(dir);
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::all);   // nobody works here too
    }
    void TearDown() override
    {
        Make_Writable(dir);
        fs::remove_all(dir);
    }

    static void Make_Writable(const fs::path& folder)
    {
        std::error_code error;
        if (!fs::is_directory(folder, error))
            return;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
        for (const auto& entry : fs::recursive_directory_iterator(folder, error))
            if (entry.is_directory(error))
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
    }

    static void Put(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

    static std::string Read(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    static std::set<std::string> Entries_Of(const fs::path& folder)
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::set<std::string> Entries() const { return Entries_Of(dir); }

    // The inode a name stands for: a save through a temporary changes it, one in place does not.
    static ino_t Inode(const fs::path& file)
    {
        struct stat status {};
        ::stat(file.c_str(), &status);
        return status.st_ino;
    }

    // Whether an in-place save of `file` left its copy of the old bytes in the shared folder.
    static bool Copy_In_Shared_Folder(const fs::path& file)
    {
        struct stat status {};
        ::stat(file.c_str(), &status);
        const std::string end = "-" + std::to_string(status.st_dev) + "-" + std::to_string(status.st_ino) + ".old";
        for (const auto& entry : fs::directory_iterator("/var/tmp")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("corvane-", 0) == 0 && name.size() > end.size() &&
                name.compare(name.size() - end.size(), end.size(), end) == 0)
                return true;
        }
        return false;
    }

    fs::path dir;
};

// A save's answer as a child's exit status: the state, and whether it was written in place.
inline int Answer_Code(const safe_write::Save_Result& result)
{
    return static_cast<int>(result.State) * 2 + (result.In_Place ? 1 : 0);
}

inline int Answer_Code(safe_write::Save_State state, bool in_place)
{
    return Answer_Code(safe_write::Save_Result{state, in_place});
}

// Gives this process a mount namespace of its own, so that what it mounts stays in it; false
// when it may not.
inline bool Private_Mounts()
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

