// The component report of a large project (5,000 checked components by default) through
// `corvane-cli report` (run in-process) against the window's print command printing the same
// report to a PDF file. Both load the project file and use the same filling and report engine, so
// their times should agree within noise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstring>
#include <filesystem>
#include <memory>

#include "cli/cli_commands.h"
#include "dialogs/dialog_service.h"
#include "evaluation/component_evaluation.h"
#include "model/rebound_project.h"
#include "report/report_print_preview.h"
#include "settings/rebound_tester_config.h"
#include "ui/main_form.h"

namespace fs = std::filesystem;

namespace {

// Two benchmarks work from one generated project file and one scratch folder, both made on first
// use and kept until the process ends. main takes the component count first, because Project_File
// reads it once, when it builds the file. It then creates the application, installs dialogs that
// answer by themselves and registers the benchmarks. Cli_Report passes the file through the
// command's arguments; Window_Print loads it into a form and prints it.
int Component_Count = 5000;

// Accepts the print dialog with the printer writing a PDF file; counts every message.
class Bench_Dialogs : public Dialog_Service {
public:
    QString Pdf;
    // Not reset between calls, so one message makes every later check in Window_Print fail as
    // well.
    int Messages = 0;
    void Message(const QString&) override { ++Messages; }
    Answer Question(const QString&, const QString&, bool) override { return Answer::No; }
    std::optional<QStringList> Open_Files(QWidget*, const QString&) override { return std::nullopt; }
    std::optional<QString> Save_File(QWidget*, const QString&) override { return std::nullopt; }
    void Error_Box(const QString&) override { ++Messages; }
    int Exec(QDialog& dialog) override
    {
        // Other dialogs give a null cast and are rejected. The name set here goes to the printer
        // the dialog was opened for, and its .pdf suffix makes Qt write PDF.
        if (auto* print = qobject_cast<QPrintDialog*>(&dialog)) {
            print->printer()->setOutputFileName(Pdf);
            return QDialog::Accepted;
        }
        return QDialog::Rejected;
    }
};

QTemporaryDir& Folder()
{
    // Made on the first call and deleted with its contents when statics are destroyed at exit.
    static QTemporaryDir folder;
    return folder;
}

fs::path In_Folder(const char* name) { return fs::path(Folder().filePath(QString::fromUtf8(name)).toStdU16String()); }

// The project file: checked, evaluated components of ten areas each.
const fs::path& Project_File()
{
    static const fs::path file = [] {
        Rebound_Project project;
        for (int c = 0; c < Component_Count; ++c) {
            R_Component* component = project.Add_Component();
            component->Component_Name = "KL-" + std::to_string(c + 1);
            // Starts at 1 because a new component already has one area: nine calls make ten.
            for (int a = 1; a < 10; ++a)
                component->Add_Area();
            // All readings of an area are equal, from 38 to 49: area 3 of component 10 gets 38 +
            // 13 % 12 = 39.
            for (int a = 0; a < 10; ++a)
                for (auto& reading : component->Areas[a].Readings)
                    reading = static_cast<std::uint8_t>(38 + (a + c) % 12);
            Evaluate_Single_Component(*component);
            component->Set_Checked(true);
        }
        const fs::path f = In_Folder("big.prj");
        project.Save(f);
        return f;
    }();
    return file;
}

QString Text(const fs::path& path) { return QString::fromStdU16String(path.u16string()); }

void Cli_Report(benchmark::State& state)
{
    // Naming Project_File() here builds the file before the timed loop starts.
    const QStringList arguments = {Text(Project_File()), "--kind", "component", "--template",
                                   QStringLiteral(CORVANE_SOURCE_DIR "/Report/构件/默认模版"), "-o",
                                   Text(In_Folder("cli.pdf"))};
    for (auto _ : state)
        if (Run_Report(Arguments_Of(arguments)) != 0)
            state.SkipWithError("corvane-cli report failed");
    state.counters["bytes"] = double(fs::file_size(In_Folder("cli.pdf")));
}

void Window_Print(benchmark::State& state, Bench_Dialogs& dialogs)
{
    // The window as at start-up, its settings choosing the shipped component template.
    const fs::path app = In_Folder("app");
    fs::create_directories(app / "Report");
    // The library may call this function several times; without skip_existing the second copy
    // would throw on the files already there.
    fs::copy(fs::path(CORVANE_SOURCE_DIR) / "Report", app / "Report", fs::copy_options::recursive | fs::copy_options::skip_existing);
    Get_Config().Set_App_Dir(app);
    TMain_Form form;
    form.Attach_Forms({nullptr, new TReport_Print_Preview(&form), nullptr, nullptr, nullptr});
    Get_Config().Component_Template = Get_Config().Area_Template;   // both "默认模版"
    Get_Config().Default_Print_Template = 0;
    // Set before the loop, as Exec reads it when the print dialog opens.
    dialogs.Pdf = Text(In_Folder("window.pdf"));
    for (auto _ : state) {
        // Clearing and loading are timed with the printing, since the command also reads the file
        // on each run.
        form.Project().Clear_Components();
        if (!form.Project().Load(Project_File()))
            state.SkipWithError("project not loaded");
        form.Print_ActExecute(nullptr);
    }
    if (dialogs.Messages != 0)
        state.SkipWithError("the print command showed a message");
    state.counters["bytes"] = double(fs::file_size(In_Folder("window.pdf")));
}

}  // namespace

int main(int argc, char** argv)
{
    // Read before any benchmark runs; 13 is the length of "--components=", so "--components=200"
    // gives 200.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--components=", 13) == 0)
            Component_Count = std::atoi(argv[i] + 13);
    // Has to precede the QApplication, which picks its platform plugin when constructed; a value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    auto dialogs = std::make_unique<Bench_Dialogs>();
    // Taken before the move, which leaves the local pointer empty.
    Bench_Dialogs& bench_dialogs = *dialogs;
    Install_Dialogs(std::move(dialogs));
    benchmark::RegisterBenchmark("Cli_Report", Cli_Report)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Window_Print", [&](benchmark::State& state) { Window_Print(state, bench_dialogs); })
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
