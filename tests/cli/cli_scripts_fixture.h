#pragma once
// The script tests' folder: a good project (梁1 checked, 柱2 not), one with a component without
// areas, two instrument files and a refused one.
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>

#include "codec/gbk_codec.h"
#include "tests/cli/cli_run.h"
#include "tests/ui/commands_support.h"

inline std::filesystem::path Fs(const QString& name) { return std::filesystem::path(name.toStdU16String()); }

class Cli_Scripts : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rebound_Project project;   // 梁1 checked with six areas, 柱2 not checked with two, 空 without areas
        Add_Evaluated_Component(project, {All(40), All(42), All(44), All(41), All(43), All(45)}, true)->Component_Name =
            Utf8_To_Gbk("梁1");
        Add_Evaluated_Component(project, {All(38), All(39)}, false)->Component_Name = Utf8_To_Gbk("柱2");
        ASSERT_TRUE(project.Save(Fs(Path("good.prj"))));
        project.Get_Component(1)->Set_Checked(true);
        R_Component* empty = project.Add_Component();
        empty->Component_Name = Utf8_To_Gbk("空");
        empty->Remove_Area(0);
        ASSERT_TRUE(project.Save(Fs(Path("with_empty.prj"))));
        Q31_File k1;
        k1.Name = "K1";
        Write_File(Path("k1.Q31"), k1.Bytes());
        Write_File(Path("k2.Q31"), k1.Bytes());
        Q31_File refused;
        refused.Area_Count = 51;
        Write_File(Path("refused.Q31"), refused.Bytes());
    }
    QString Path(const QString& name) const { return Dir.filePath(name); }
    Cli_Result Cli(const QStringList& arguments, const Cli_Surroundings& surroundings = {})
    {
        return Run_Cli(Dir.path(), arguments, surroundings);
    }
    QTemporaryDir Dir;
};

