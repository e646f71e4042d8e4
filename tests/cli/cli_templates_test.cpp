// Without --template the tool finds the report template as the window does: the report settings'
// choice in the application directory (the current folder, or an installed program's per-user
// folder), and the installed default template otherwise.
#include <gtest/gtest.h>

#include "codec/gbk_codec.h"
#include "platform/install_layout.h"
#include "tests/cli/cli_run.h"
#include "tests/ui/commands_support.h"

namespace {

// Every test gets its own temporary folder with p.prj in it. The folder also serves as the tool's
// current folder and receives r.pdf, so a test's settings and reports cannot reach the next one.
// The tests tell templates apart by the title printed in the PDF.
class Cli_Templates : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rebound_Project project;
        // The component is added as checked, because the reports below are asked for without --all
        // and would otherwise have nothing to print.
        Add_Evaluated_Component(project, {All(40), All(44)}, true)->Component_Name = "K1";
        ASSERT_TRUE(project.Save(std::filesystem::path(Dir.filePath("p.prj").toStdU16String())));
    }
    // An application directory whose settings choose a component template of its own, whose
    // title says where it was found.
    void Make_App_Dir(const QString& folder, const QString& title)
    {
        // mkpath also makes missing parents and accepts a folder that exists already, so the
        // helper works for the temporary folder itself as well as for a deep path under a home
        // that is not there yet.
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Setting")));
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Report/构件")));
        // The settings file is written in GBK. The value is a bare template name and has to match
        // the file written under Report/构件 at the end of this function.
        const std::string ini = Utf8_To_Gbk("[系统设置]\n构件打印模板=自选模版\n");
        Write_File(folder + QStringLiteral("/Setting/Config.ini"), std::vector<char>(ini.begin(), ini.end()));
        QByteArray own = Read_File(QStringLiteral(CORVANE_SOURCE_DIR "/Report/构件/默认模版"));
        // The copy differs from the default template in its title alone. The heading searched for
        // here must stay the one in the shipped template: without a match replace() changes
        // nothing, and the tests would not find their title.
        own.replace(QStringLiteral("回弹法检测混凝土抗压强度报告").toUtf8(), title.toUtf8());
        Write_File(folder + QStringLiteral("/Report/构件/自选模版"), std::vector<char>(own.begin(), own.end()));
    }
    // Expects the run to have used Dir as its current folder and r.pdf as its output. The status
    // check matters when a test makes two reports, as the file from the first run would still be
    // there if the second one failed.
    QString Report_Text(const Cli_Result& result)
    {
        EXPECT_EQ(result.Status, 0) << result.Err.toStdString();
        return Pdftotext(Dir.filePath("r.pdf"));
    }
    QTemporaryDir Dir;
};

TEST_F(Cli_Templates, The_Settings_Choice_In_The_Current_Folder)
{
    // The temporary folder is made the application directory and is then the current folder of the
    // run, so the relative names p.prj and r.pdf lie beside Setting and Report.
    Make_App_Dir(Dir.path(), QStringLiteral("本地自选模版"));
    const QString text = Report_Text(Run_Cli(Dir.path(), {"report", "p.prj", "--kind", "component", "-o", "r.pdf"}));
    EXPECT_TRUE(text.contains(QStringLiteral("本地自选模版"))) << text.toStdString();
}

TEST_F(Cli_Templates, The_Per_User_Folder_Of_An_Installed_Program)
{
    // An installed layout: <prefix>/bin/corvane-cli beside <prefix>/share/corvane/Report.
    const QString prefix = Dir.filePath("prefix");
    ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/bin")));
    ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/share/corvane/Report/构件")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_CLI), prefix + QStringLiteral("/bin/corvane-cli")));
    // Asked once the folders exist, so that the answer concerns a layout like a real installation.
    // Without a data folder for this bin folder the rest would test nothing, and the test is
    // skipped.
    if (!platform::Installed_Data_Dir(std::filesystem::path((prefix + QStringLiteral("/bin")).toStdU16String())))
        GTEST_SKIP() << "this system's programs are installed otherwise (platform/install_layout.h); the "
                        "Windows installer's test covers its layout";
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_SOURCE_DIR "/Report/构件/默认模版"),
                            prefix + QStringLiteral("/share/corvane/Report/构件/默认模版")));
    const QString home = Dir.filePath("home");
    Make_App_Dir(home + QStringLiteral("/.local/share/Corvane"), QStringLiteral("用户自选模版"));
    Cli_Surroundings installed;
    installed.Program = prefix + QStringLiteral("/bin/corvane-cli");
    // HOME leads the tool to the test's own folder and keeps the developer's settings out. An
    // empty XDG_DATA_HOME counts as unset, which gives the standard place, .local/share under
    // HOME.
    installed.Environment = {QStringLiteral("HOME=") + home, QStringLiteral("XDG_DATA_HOME=")};
    const QString text = Report_Text(Run_Cli(Dir.path(), {"report", "p.prj", "--kind", "component", "-o", "r.pdf"}, installed));
    EXPECT_TRUE(text.contains(QStringLiteral("用户自选模版"))) << text.toStdString();

    // Without settings there: the installed default template.
    ASSERT_TRUE(QDir(home).removeRecursively());
    // The same command as before with the per-user folder gone, so a different title can come only
    // from the other template. The default heading shows that the copy under share/corvane was
    // found.
    const QString fallback = Report_Text(Run_Cli(Dir.path(), {"report", "p.prj", "--kind", "component", "-o", "r.pdf"}, installed));
    EXPECT_TRUE(fallback.contains(QStringLiteral("回弹法检测混凝土抗压强度报告"))) << fallback.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/.local/share/Corvane/Setting"))) << "the tool writes nothing there";
}

}  // namespace
