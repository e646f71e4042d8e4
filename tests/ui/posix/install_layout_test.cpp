// Which executables count as an installed copy on Linux: <prefix>/bin beside <prefix>/share/corvane.
#include <gtest/gtest.h>

#include "platform/install_layout.h"
#include "tests/ui/app_directory_fixture.h"

namespace {

namespace fs = std::filesystem;

// Builds a small folder tree under the fixture's root and asks Installed_Data_Dir about one
// executable folder per case, expecting the data folder for the installed one and no value for the
// others.
TEST_F(App_Directory_Test, Only_An_Executable_In_Bin_Beside_The_Installed_Templates_Counts_As_Installed)
{
    fs::create_directories(Root() / "usr/share/corvane/Report");
    fs::create_directories(Root() / "usr/bin");
    // This folder has the installed data beside it, so its case fails by the folder name alone;
    // opt/bin has the right name and lacks the data.
    fs::create_directories(Root() / "usr/sbin");
    fs::create_directories(Root() / "opt/bin");   // no share/corvane beside it
    fs::create_directories(Root() / "build/app");
    struct Case {
        const char* why;
        const char* executable_dir;
        bool installed;
    } cases[] = {
        {"installed under a prefix", "usr/bin", true},
        {"not a bin folder", "usr/sbin", false},
        {"a bin folder without the installed data", "opt/bin", false},
        {"a build folder, as the README's start command runs it", "build/app", false},
    };
    for (const Case& c : cases) {
        const auto data_dir = platform::Installed_Data_Dir(Root() / c.executable_dir);
        // Ends the test on a mismatch, so the value below is read only when there is one.
        ASSERT_EQ(data_dir.has_value(), c.installed) << c.why;
        if (c.installed) {
            EXPECT_EQ(*data_dir, Root() / "usr/share/corvane") << c.why;
        }
    }
}

}  // namespace
