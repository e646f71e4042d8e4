#include "dialogs/progress_window.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <algorithm>
#include <climits>

namespace {

constexpr int Show_After_Ms = 500;
// Between two updates of the window the work runs undisturbed; the window (and its cancel
// button) is served only at the updates.
constexpr int Update_Every_Ms = 40;

class Progress_Window final : public Progress {
public:
    Progress_Window(QWidget* parent, const QString& label)
        : Dialog(label, QStringLiteral("取消"), 0, 0, parent)
    {
        Dialog.setWindowTitle(App_Title());
        Dialog.setWindowModality(Qt::WindowModal);
        Dialog.setMinimumDuration(Show_After_Ms);
        Dialog.setAutoClose(false);
        Dialog.setAutoReset(false);
        Dialog.setValue(0);
        Since_Update.start();
    }

    bool Step(long long done, long long total) override
    {
        const bool last = total > 0 && done >= total;
        if (!last && Since_Update.elapsed() < Update_Every_Ms)
            return !Dialog.wasCanceled();
        Since_Update.restart();
        if (total > 0) {
            // The bar counts in int: a larger total is scaled down.
            const long long scale = total > INT_MAX ? total / INT_MAX + 1 : 1;
            if (Dialog.maximum() != int(total / scale))
                Dialog.setMaximum(int(total / scale));
            Dialog.setValue(int(std::clamp(done, 0LL, total) / scale));
        } else {
            // Without a total the bar is a busy indicator; its value still has to move for the
            // dialog to notice the time that has passed and to serve its cancel button.
            if (Dialog.maximum() != 0)
                Dialog.setMaximum(0);
            Dialog.setValue(Busy_Ticks = Busy_Ticks == INT_MAX ? 1 : Busy_Ticks + 1);
        }
        return !Dialog.wasCanceled();
    }

private:
    int Busy_Ticks = 0;
    QProgressDialog Dialog;
    QElapsedTimer Since_Update;
};

}   // namespace

std::unique_ptr<Progress> Make_Progress_Window(QWidget* parent, const QString& label)
{
    return std::make_unique<Progress_Window>(parent, label);
}
