// Opening a 10,000-component project in the shown window, from the file dialog's answer to the
// last repaint, against the same file's Load plus a bare list widget refilled with 10,000 rows
// and repainted.
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>

#include "dialogs/dialog_service.h"
#include "report/report_setting_form.h"
#include "settings/rebound_tester_config.h"
#include "ui/main_form.h"
#include "ui/project_info_form.h"

namespace {

constexpr int Components = 10000;

// Answers every file dialog with one file and every question with No.
class Answering_Dialogs : public Dialog_Service {
public:
    explicit Answering_Dialogs(QString file) : File(std::move(file)) {}
    void Message(const QString&) override {}
    Answer Question(const QString&, const QString&, bool) override { return Answer::No; }
    std::optional<QStringList> Open_Files(QWidget*, const QString&) override { return QStringList{File}; }
    std::optional<QString> Save_File(QWidget*, const QString&) override { return File; }
    void Error_Box(const QString&) override {}
    int Exec(QDialog&) override { return 0; }

private:
    QString File;
};

struct Project_On_Disk {
    QTemporaryDir Folder;
    QString File = Folder.filePath(QStringLiteral("large.prj"));

    Project_On_Disk()
    {
        Rebound_Project project;
        for (int c = 0; c < Components; ++c) {
            R_Component* component = project.Add_Component();
            component->Component_Name = "KL-" + std::to_string(c);
            while (component->Add_Area()) {
            }
            for (int a = 0; a < Max_Areas; ++a)
                for (int r = 0; r < Readings_Per_Area; ++r)
                    component->Areas[a].Readings[r] = static_cast<std::uint8_t>(30 + (a + r + c) % 40);
            component->Set_Checked(c % 3 == 0);
        }
        if (!project.Save(std::filesystem::path(File.toStdU16String())))
            std::abort();
    }
};

const Project_On_Disk& Large_Project()
{
    static const Project_On_Disk project;
    return project;
}

void Open_Project_In_Window(benchmark::State& state)
{
    const QString file = Large_Project().File;
    QTemporaryDir app_dir;
    Get_Config().Set_App_Dir(std::filesystem::path(app_dir.path().toStdU16String()));
    auto previous = Install_Dialogs(std::make_unique<Answering_Dialogs>(file));
    {
        TMain_Form form;
        auto* info_form = new TProject_Info_Form(&form, &form);
        form.Attach_Forms({nullptr, nullptr, info_form, nullptr, nullptr});
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            state.SkipWithError("window not shown");
        for (auto _ : state) {
            form.Open_ActExecute(nullptr);
            QApplication::processEvents();   // the repaints the open scheduled
            state.PauseTiming();
            form.Project().Clear_Components();
            form.Show_Project();
            QApplication::processEvents();
            state.ResumeTiming();
        }
    }
    Install_Dialogs(std::move(previous));
}
BENCHMARK(Open_Project_In_Window)->Unit(benchmark::kMillisecond);

// The baseline: Load of the same file, then a shown three-column list widget refilled with a row
// per component (number, name, date) and repainted.
void Baseline_Load_And_Bare_List(benchmark::State& state)
{
    const std::filesystem::path file(Large_Project().File.toStdU16String());
    QTreeWidget list;
    list.setColumnCount(3);
    list.resize(400, 600);
    list.show();
    if (!QTest::qWaitForWindowExposed(&list))
        state.SkipWithError("list not shown");
    for (auto _ : state) {
        auto project = std::make_unique<Rebound_Project>();
        if (!project->Load(file))
            state.SkipWithError("load failed");
        list.clear();
        QList<QTreeWidgetItem*> rows;
        rows.reserve(Components);
        for (unsigned i = 0; i < project->Component_Count(); ++i) {
            const R_Component& component = *project->Get_Component(static_cast<int>(i));
            rows.append(new QTreeWidgetItem(QStringList{QString::number(i + 1),
                                                        QString::fromStdString(component.Component_Name),
                                                        QString::fromStdString(component.Component_Date)}));
        }
        list.addTopLevelItems(rows);
        QApplication::processEvents();
        // As in the window, where the project outlives the open, the release is not timed.
        state.PauseTiming();
        project.reset();
        list.clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(Baseline_Load_And_Bare_List)->Unit(benchmark::kMillisecond);

}  // namespace
