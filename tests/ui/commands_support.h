#pragma once
// Helpers of the command tests: instrument files and project files written byte by byte, the
// engine's own area figures, and short ways to reach the window's controls.

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QString>
#include <QTableWidget>
#include <QTreeWidget>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "codec/gbk_qt.h"
#include "evaluation/strength_engine.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/file_names.h"
#include "ui/main_form.h"

using Readings = std::array<std::uint8_t, 16>;

inline Readings All(std::uint8_t value)
{
    Readings readings;
    readings.fill(value);
    return readings;
}

// A *.Q31 record: 96 header bytes, then 28 bytes per area, little-endian.
struct Q31_File {
    std::string Name = "C1";
    std::uint32_t Dev_Date = (44u << 25) | (3u << 21) | (7u << 16);   // 2024-03-07
    std::string Device_Type = "QM310";
    std::string Device_num = "N7";
    std::uint8_t Grade = 1;
    std::vector<Readings> Areas = {All(40)};
    int Area_Count = -1;           // byte 63; -1: the number of Areas
    std::array<float, 4> Results = {66.7f, 66.7f, 0.0f, 66.7f};

    std::vector<char> Bytes() const
    {
        std::vector<char> bytes(96 + 28 * Areas.size(), 0);
        auto put_u32 = [&](std::size_t at, std::uint32_t value) {
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        };
        auto put_float = [&](std::size_t at, float value) {
            std::uint32_t bits;
            std::memcpy(&bits, &value, 4);
            put_u32(at, bits);
        };
        std::memcpy(bytes.data(), Name.data(), std::min<std::size_t>(Name.size(), 8));
        put_u32(8, Dev_Date);
        std::memcpy(bytes.data() + 20, Device_Type.data(), std::min<std::size_t>(Device_Type.size(), 8));
        std::memcpy(bytes.data() + 28, Device_num.data(), std::min<std::size_t>(Device_num.size(), 8));
        bytes[62] = static_cast<char>(Grade);
        bytes[63] = static_cast<char>(Area_Count < 0 ? Areas.size() : Area_Count);
        for (int i = 0; i < 4; ++i)
            put_float(80 + 4 * i, Results[i]);
        for (std::size_t a = 0; a < Areas.size(); ++a) {
            const std::size_t at = 96 + 28 * a;
            std::memcpy(bytes.data() + at, Areas[a].data(), 16);
            put_float(at + 20, 40.0f);
            put_float(at + 24, 66.7f);
        }
        return bytes;
    }
};

inline void Write_File(const QString& file_name, const std::vector<char>& bytes)
{
    QFile file(file_name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

inline QByteArray Read_File(const QString& file_name)
{
    QFile file(file_name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A project file written by the model itself, with the named components; returns its bytes.
inline QByteArray Project_Bytes(const QString& file_name, const QString& project_name, const QStringList& names)
{
    Rebound_Project project;
    project.Project_Name = To_Gbk(project_name);
    for (const QString& name : names)
        project.Add_Component()->Component_Name = To_Gbk(name);
    EXPECT_TRUE(project.Save(To_Path(file_name)));
    return Read_File(file_name);
}

// Stores readings into an area together with the mean and strength the engine derives from them.
inline void Set_Area(R_Area& area, const Readings& readings)
{
    _TESTAREA work{};
    std::memcpy(work.Readings, readings.data(), 16);
    Area_Rebound_Avg(work);
    std::memcpy(area.Readings, readings.data(), 16);
    area.Rebound_Avg = work.Rebound_Avg;
    area.Strength = Rebound_To_Strength(work.Rebound_Avg);
}

// A component in the project with the given areas, already carrying their engine figures.
inline R_Component* Add_Evaluated_Component(Rebound_Project& project, const std::vector<Readings>& areas,
                                            bool checked)
{
    R_Component* component = project.Add_Component();
    component->Areas_Number = 0;
    for (const Readings& readings : areas) {
        component->Add_Area();
        Set_Area(component->Areas[component->Area_Count() - 1], readings);
    }
    component->Set_Checked(checked);
    return component;
}

class Commands_Test : public Main_Window_Fixture {
protected:
    QString Path(const QString& name) const { return App_Dir.filePath(name); }

    void Trigger(const char* action_name)
    {
        QAction* action = Form->findChild<QAction*>(QString::fromLatin1(action_name));
        ASSERT_NE(action, nullptr) << action_name;
        action->trigger();
    }

    int Rows() const { return Form->Component_List->topLevelItemCount(); }
    QStringList Row_Names() const
    {
        QStringList names;
        for (int i = 0; i < Rows(); ++i)
            names << Form->Component_List->topLevelItem(i)->text(1);
        return names;
    }
    QStringList Project_Names() const
    {
        QStringList names;
        for (unsigned i = 0; i < Form->Project().Component_Count(); ++i)
            names << From_Gbk(Form->Project().Get_Component(static_cast<int>(i))->Component_Name);
        return names;
    }
    // Grid texts by on-screen position: row 1 is the first area, column 0 its number, 1..16 the
    // readings, 17 the mean rebound and 18 the strength.
    QString Grid_Text(int ARow, int ACol) const
    {
        QTableWidget* grid = Form->Areas_Grid;
        const QTableWidgetItem* item = ACol == 0 ? grid->verticalHeaderItem(ARow - 1) : grid->item(ARow - 1, ACol - 1);
        return item ? item->text() : QStringLiteral("<no cell>");
    }
    int Grid_Area_Rows() const { return Form->Areas_Grid->rowCount(); }
    void Select_Row(int row) { Form->Component_List->setCurrentItem(Form->Component_List->topLevelItem(row)); }

    // A project with the named components, shown in the window.
    void Show_Components(const QStringList& names)
    {
        for (const QString& name : names)
            Form->Project().Add_Component()->Component_Name = To_Gbk(name);
        Form->Show_Project();
    }
};
