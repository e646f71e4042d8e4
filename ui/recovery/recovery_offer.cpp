#include "ui/recovery/recovery_offer.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <system_error>

#include "codec/gbk_qt.h"
#include "dialogs/dialog_service.h"
#include "model/rebound_project.h"
#include "ui/main_form.h"
#include "ui/recovery/recovery_file.h"
#include "ui/undo/project_history.h"

namespace fs = std::filesystem;

namespace {

const QString Offer_Caption = QStringLiteral("提示");

QString File_Name(const fs::path& file) { return QString::fromStdU16String(file.u16string()); }

// What a recovery file holds, in the words of the question: 工程名称, components and the time its
// work was last written. Empty when the file does not read as a project (the open command then
// gives its failure message).
QString Description(const fs::path& file)
{
    Rebound_Project left;
    if (!left.Load(file))
        return {};
    const QString name = From_Gbk(left.Project_Name);
    const QDateTime time = QFileInfo(File_Name(file)).lastModified();
    return QStringLiteral("工程名称：%1\n构件数：%2\n时间：%3")
        .arg(name.isEmpty() ? QStringLiteral("（无）") : name)
        .arg(left.Component_Count())
        .arg(time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

QString First_Question(const QString& description)
{
    const QString question = QStringLiteral("上次运行未正常结束，是否恢复未保存的工程？");
    return description.isEmpty() ? question : question + QStringLiteral("\n\n") + description;
}

// Two projects are never merged into one: the one restored first is saved before the next one
// takes its place in the window.
QString Next_Question(const QString& description)
{
    return QStringLiteral("上次运行未正常结束的还有另一个未保存的工程：\n\n%1\n\n"
                          "窗口中已恢复的工程须先保存，才能恢复这一个。是否保存已恢复的工程，然后恢复这一个？\n"
                          "选择“否”，这一个工程保留在 Setting 文件夹中，以后可以像其他工程文件一样打开。")
        .arg(description.isEmpty() ? QStringLiteral("（文件无法读取）") : description);
}

// Loads the file into the window as the open command would. The old file goes only once the
// work is safe in this window's own recovery file.
bool Restore(TMain_Form& form, const fs::path& file)
{
    if (!form.Open_Project_File(File_Name(file)))
        return false;
    Recovery_File& recovery = form.Recovery();
    std::error_code error;
    if (recovery.Write_Now() && recovery.Wait() && file != recovery.Path())
        fs::remove(file, error);
    return true;
}

}  // namespace

void Offer_Recovery(TMain_Form& form)
{
    Recovery_File& recovery = form.Recovery();
    std::vector<fs::path> leftovers = recovery.Leftovers();
    // This window's own slot first: restoring any other file writes over it.
    std::stable_partition(leftovers.begin(), leftovers.end(),
                          [&recovery](const fs::path& file) { return file == recovery.Path(); });
    bool holding_restored_work = false;
    for (const fs::path& file : leftovers) {
        const QString description = Description(file);
        if (!holding_restored_work) {
            if (Dialogs().Question(First_Question(description), Offer_Caption, false) == Answer::Yes &&
                Restore(form, file)) {
                holding_restored_work = true;
                continue;
            }
            Recovery_File::Keep_Aside(file);
            continue;
        }
        // The window holds restored work: it is saved, and the window emptied as by 新建工程,
        // before the next project is restored, as an open of its own.
        if (Dialogs().Question(Next_Question(description), Offer_Caption, false) != Answer::Yes ||
            !form.Saved_Or_Nothing_To_Save()) {
            Recovery_File::Keep_Aside(file);
            continue;
        }
        form.Clear_Project();
        const auto step = form.History().Append_Components(Step::Open);
        if (!Restore(form, file))
            Recovery_File::Keep_Aside(file);
    }
    recovery.Release_Leftovers();
    recovery.Tell_If_Unprotected();
}
