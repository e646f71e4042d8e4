// The workbook's work folders against real child processes ended by signals: what only POSIX
// systems have (fork, signals a process can catch).
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

#include "export/result_export.h"
#include "tests/export/export_fixture.h"

namespace fs = std::filesystem;

namespace {

// TMPDIR, where the workbook's work folder goes, set to a folder of the test's own while one lives.
class Temporary_Folder_Scope {
public:
    explicit Temporary_Folder_Scope(const fs::path& folder)
    {
        if (const char* value = std::getenv("TMPDIR"))
            Previous = value;
        fs::create_directories(folder);
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~Temporary_Folder_Scope()
    {
        if (Previous)
            ::setenv("TMPDIR", Previous->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> Previous;
};

std::size_t Work_Folders(const fs::path& temporary)
{
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(temporary))
        count += entry.path().filename().string().rfind("corvane-xlsx-", 0) == 0 ? 1 : 0;
    return count;
}

// A real child process exporting a large workbook is ended by a signal while it works: a signal
// it can catch leaves no work folder; a kill leaves one, which the next export removes, and the
// folder of an export still running is left alone.
TEST_F(Export_Test, Killed_Exports_Leave_No_Work_Folder_For_Long)
{
    const fs::path temporary = Dir / "tmp-killed";
    const Temporary_Folder_Scope scope(temporary);
    Rebound_Project big;
    for (int i = 0; i < 4000; ++i) {
        R_Component* component = big.Add_Component();
        while (component->Area_Count() < 50)
            component->Add_Area();
    }
    const auto export_in_child = [&big, &temporary, this] {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(Export_Results(big, Dir / "big.xlsx", Export_Format::Xlsx).Written ? 0 : 1);
        // Under way once its folder holds its lock, and well into the workbook a moment later.
        for (int wait = 0; wait < 20000 && Work_Folders(temporary) == 0; ++wait)
            ::usleep(1000);
        ::usleep(100 * 1000);
        return child;
    };
    struct Case {
        int signal;
        std::size_t left;
    };
    for (const Case c : {Case{SIGTERM, 0}, Case{SIGINT, 0}, Case{SIGHUP, 0}, Case{SIGKILL, 1}}) {
        const pid_t child = export_in_child();
        ASSERT_GT(child, 0);
        ::kill(child, c.signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "signal " << c.signal << " ended it";
        EXPECT_EQ(Work_Folders(temporary), c.left) << "signal " << c.signal;
    }
    // The next export removes what the killed one left, but not the folder of one still running.
    const pid_t running = export_in_child();
    ASSERT_TRUE(Export_Results(Project, Dir / "small.xlsx", Export_Format::Xlsx).Written);
    EXPECT_EQ(Work_Folders(temporary), 1u) << "only the running export's own";
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
}

}  // namespace
