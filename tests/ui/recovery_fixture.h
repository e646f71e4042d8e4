#pragma once
// The recovery tests' window and the project files they leave behind.
#include <QDir>
#include <QFile>
#include <sstream>

#include "tests/ui/commands_support.h"
#include "ui/recovery/recovery_file.h"

inline QByteArray Saved_Bytes(const Rebound_Project& project)
{
    std::ostringstream out;
    EXPECT_TRUE(project.Save(out));
    return QByteArray::fromStdString(out.str());
}

inline const QString Offer_Text = QStringLiteral("上次运行未正常结束，是否恢复未保存的工程？");


class Recovery_Test : public Commands_Test {
protected:
    Recovery_File& Recovery() { return Form->Recovery(); }
    QString Recovery_Path() { return QString::fromStdU16String(Recovery().Path().u16string()); }
    QDir Setting_Dir() const { return QDir(App_Dir.filePath(QStringLiteral("Setting"))); }
    QStringList Kept_Aside() const { return Setting_Dir().entryList({QStringLiteral("Recovery_*.prj")}, QDir::Files); }

    // A change, and the recovery file written for it.
    void Change_And_Write()
    {
        Trigger("Create_Component_Act");
        Recovery().Write_Now();
        Recovery().Wait();
        ASSERT_TRUE(QFile::exists(Recovery_Path()));
    }
    // A project file left where the window's recovery file goes, as a run that ended abnormally leaves it.
    QByteArray Leave_Recovery_File(int components)
    {
        Rebound_Project left;
        left.Project_Name = "\xFF left";
        for (int i = 0; i < components; ++i)
            Add_Evaluated_Component(left, {All(static_cast<std::uint8_t>(40 + i))}, i == 0);
        const QByteArray bytes = Saved_Bytes(left);
        Write_File(Recovery_Path(), std::vector<char>(bytes.begin(), bytes.end()));
        return bytes;
    }
};
