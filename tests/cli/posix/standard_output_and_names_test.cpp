// The tool against what only POSIX systems have: a closed pipe and /dev/full as standard output,
// and file names that are bytes in no encoding.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "tests/cli/cli_scripts_fixture.h"

namespace {

TEST_F(Cli_Scripts, The_Save_Never_Depends_On_Standard_Output)
{
    // A reader that has gone away (| head -1): without SIGPIPE ignored the tool would die here.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const int write_end = ends[1];
    Cli_Surroundings closed_pipe;
    closed_pipe.Prepare = [write_end](QProcess& process) {
        process.setChildProcessModifier([write_end] { ::dup2(write_end, STDOUT_FILENO); });
    };
    const Cli_Result piped = Cli({"evaluate", "good.prj", "-o", "out.prj"}, closed_pipe);
    ::close(write_end);
    EXPECT_EQ(piped.Status, 4);
    EXPECT_EQ(piped.Err.trimmed(), QStringLiteral("标准输出写入失败：读取输出的程序已退出"));
    Rebound_Project out;
    EXPECT_TRUE(out.Load(Fs(Path("out.prj")))) << "the project written all the same";
    // A full disk under "> file".
    Cli_Surroundings full;
    full.Output_File = QStringLiteral("/dev/full");
    const Cli_Result filled = Cli({"batch", "good.prj", "--all"}, full);
    EXPECT_EQ(filled.Status, 4);
    EXPECT_EQ(filled.Err.trimmed(), QStringLiteral("标准输出写入失败：磁盘已满"));
    // A failure keeps its own status.
    EXPECT_EQ(Cli({"evaluate", "none.prj"}, full).Status, 1);
}

TEST_F(Cli_Scripts, File_Names_That_Are_No_Utf8_Are_Taken_As_Their_Bytes)
{
    // GBK names, as a Chinese Windows archive unpacks them: 梁 (C1 BA) and 工程 (B9 A4 B3 CC).
    const std::string instrument = "\xC1\xBA.Q31", project = "\xB9\xA4\xB3\xCC.prj";
    const QByteArray bytes = Read_File(Path("k1.Q31"));
    {
        std::ofstream out(Fs(Dir.path()) / instrument, std::ios::binary);
        out.write(bytes.constData(), bytes.size());
    }
    Cli_Surroundings shell;
    shell.Program = QStringLiteral("/bin/sh");
    const QString script = QStringLiteral("\"%1\" import -o \"$(printf '\\271\\244\\263\\314.prj')\" \"$(printf '\\301\\272.Q31')\"")
                               .arg(QStringLiteral(CORVANE_CLI));
    const Cli_Result result = Cli({"-c", script}, shell);
    EXPECT_EQ(result.Status, 0) << result.Err.toStdString();
    Rebound_Project day;
    EXPECT_TRUE(day.Load(Fs(Dir.path()) / project)) << "written under exactly those bytes";
    EXPECT_EQ(day.Component_Count(), 1u);
}

}  // namespace
