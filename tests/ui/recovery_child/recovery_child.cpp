// A program that edits a project and is then killed by the recovery test: it makes a component,
// types a reading and a name, waits until its recovery file is on disk, writes the project's own
// bytes beside it as expected.prj, says "ready" and runs on until it is killed. A second argument
// names the component and the project, and the file of its bytes (expected-<name>.prj), so that
// two programs can be told apart.
#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <fstream>

#include "codec/gbk_qt.h"
#include "settings/rebound_tester_config.h"
#include "ui/file_names.h"
#include "ui/main_form.h"
#include "ui/recovery/recovery_file.h"
#include "ui/undo/project_history.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The toolkit's arguments: the wide command line on Windows, where argv loses 甲 and 乙.
    const QStringList arguments = QCoreApplication::arguments();
    const std::filesystem::path app_dir = To_Path(arguments.value(1));
    Get_Config().Set_App_Dir(app_dir);

    TMain_Form form;
    form.Recovery().Set_Delay(10);
    form.Create_Component_ActExecute(nullptr);
    form.Areas_GridSetEditText(1, 1, QStringLiteral("55"));
    const QString name = argc > 2 ? arguments.value(2) : QStringLiteral("恢复");
    form.Component_Name->setText(name);
    if (argc > 2) {
        const auto step = form.History().Change_Header(Step::Project_Info);
        form.Project().Project_Name = To_Gbk(name);
    }
    while (form.Recovery().Write_Pending())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    form.Recovery().Wait();

    const QString expected_name = argc > 2 ? QStringLiteral("expected-%1.prj").arg(name) : QStringLiteral("expected.prj");
    std::ofstream expected(app_dir / To_Path(expected_name), std::ios::binary);
    if (!form.Project().Save(expected))
        return 3;
    expected.close();
    std::printf("ready %s\n", form.Recovery().Path().filename().string().c_str());
    std::fflush(stdout);
    return QApplication::exec();
}
