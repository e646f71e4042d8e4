// A program that edits a project and is then killed by the recovery test: it makes a component,
// types a reading and a name, waits until its recovery file is on disk, writes the project's own
// bytes beside it as expected.prj, says "ready" and runs on until it is killed.
#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <fstream>

#include "settings/rebound_tester_config.h"
#include "ui/main_form.h"
#include "ui/recovery/recovery_file.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::filesystem::path app_dir = std::filesystem::u8path(argv[1]);
    Get_Config().Set_App_Dir(app_dir);

    TMain_Form form;
    form.Recovery().Set_Delay(10);
    form.Create_Component_ActExecute(nullptr);
    form.Areas_GridSetEditText(1, 1, QStringLiteral("55"));
    form.Component_Name->setText(QStringLiteral("恢复"));
    while (form.Recovery().Write_Pending())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    form.Recovery().Wait();

    std::ofstream expected(app_dir / "expected.prj", std::ios::binary);
    if (!form.Project().Save(expected))
        return 3;
    expected.close();
    std::printf("ready %s\n", form.Recovery().Path().filename().string().c_str());
    std::fflush(stdout);
    return QApplication::exec();
}
