// A workbook export on a full disk, which a file size limit stands in for: what only POSIX systems
// have (setrlimit, SIGXFSZ).
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

#include "export/result_export.h"
#include "tests/export/export_safety_fixture.h"

namespace fs = std::filesystem;

namespace {

TEST_F(Export_Safety, A_Full_Temporary_Folder_Is_Named_As_The_Reason)
{
    for (int i = 0; i < 200; ++i)
        Add("构件" + std::to_string(i), 10);
    fs::create_directories(Dir / "tmp");
    const char* previous = std::getenv("TMPDIR");
    const std::string previous_value = previous ? previous : "";
    ::setenv("TMPDIR", (Dir / "tmp").c_str(), 1);
    // A file-size limit stands in for a full disk: every write past 20 kB fails.
    rlimit old_limit{};
    ::getrlimit(RLIMIT_FSIZE, &old_limit);
    const auto old_signal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    small.rlim_cur = 20'000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const Export_Outcome outcome = Export_Results(Project, Dir / "full.xlsx", Export_Format::Xlsx);
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_signal);
    if (previous)
        ::setenv("TMPDIR", previous_value.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_FALSE(outcome.Written);
    EXPECT_NE(outcome.Reason.find("临时文件夹[" + (Dir / "tmp").string() + "]"), std::string::npos) << outcome.Reason;
    EXPECT_EQ(Export_Failure_Text(Export_Format::Xlsx, "a.xlsx", outcome.Reason), "Excel文件[a.xlsx]导出失败！" + outcome.Reason);
    EXPECT_FALSE(fs::exists(Dir / "full.xlsx"));
    EXPECT_TRUE(fs::is_empty(Dir / "tmp")) << "no work files left";
}

}  // namespace
