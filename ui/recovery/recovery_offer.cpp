#include "ui/recovery/recovery_offer.h"

#include <system_error>

#include "dialogs/dialog_service.h"
#include "ui/main_form.h"
#include "ui/recovery/recovery_file.h"

namespace fs = std::filesystem;

void Offer_Recovery(TMain_Form& form)
{
    Recovery_File& recovery = form.Recovery();
    for (const fs::path& file : recovery.Leftovers()) {
        const Answer answer = Dialogs().Question(QStringLiteral("上次运行未正常结束，是否恢复未保存的工程？"),
                                                 QStringLiteral("提示"), false);
        if (answer == Answer::Yes && form.Open_Project_File(QString::fromStdU16String(file.u16string()))) {
            // The old file goes only once the work is safe in this window's own file.
            std::error_code error;
            if (recovery.Write_Now() && recovery.Wait() && file != recovery.Path())
                fs::remove(file, error);
            continue;
        }
        Recovery_File::Keep_Aside(file);
    }
    recovery.Release_Leftovers();
}
