// Which executables count as an installed copy on Windows: the installer's folder, marked by the
// file "installed" beside the templates; an unpacked archive has the templates without the mark.
#include <gtest/gtest.h>

#include "platform/install_layout.h"
#include "tests/ui/app_directory_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST_F(App_Directory_Test, Only_The_Installer_s_Marked_Folder_Counts_As_Installed)
{
    fs::create_directories(Root() / "installed/Report");
    Write_Text(Root() / "installed/installed", "installed by the Corvane installer");
    fs::create_directories(Root() / "unpacked/Report");
    fs::create_directories(Root() / "marked-without-templates");
    Write_Text(Root() / "marked-without-templates/installed", "installed by the Corvane installer");
    struct Case {
        const char* why;
        const char* executable_dir;
        bool installed;
    } cases[] = {
        {"the installer's folder", "installed", true},
        {"an unpacked archive", "unpacked", false},
        {"a mark without the installed templates", "marked-without-templates", false},
    };
    for (const Case& c : cases) {
        const auto data_dir = platform::Installed_Data_Dir(Root() / c.executable_dir);
        ASSERT_EQ(data_dir.has_value(), c.installed) << c.why;
        if (c.installed) {
            EXPECT_EQ(*data_dir, Root() / c.executable_dir) << c.why;
        }
    }
}

}  // namespace
