#include "dialogs/progress_window.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <algorithm>
#include <climits>

namespace {

constexpr int Show_After_Ms = 500;
// Between two updates of the window the work runs on undisturbed; the window itself (and its
// cancel button) is served only at the updates.
constexpr int Update_Every_Ms = 40;

class Progress_Window final : public Progress {
public:
    Progress_Window(QWidget* parent, const QString& label, long long total)
        : Total(std::max(total, 0LL)),
          // The bar counts in int: a larger total is scaled down.
          Scale(Total > INT_MAX ? Total / INT_MAX + 1 : 1),
          Dialog(label, QStringLiteral("取消"), 0, static_cast<int>(Total / Scale), parent)
    {
        Dialog.setWindowTitle(App_Title());
        Dialog.setWindowModality(Qt::WindowModal);
        Dialog.setMinimumDuration(Show_After_Ms);
        Dialog.setAutoClose(false);
        Dialog.setAutoReset(false);
        Dialog.setValue(0);
        Since_Update.start();
    }

    bool Step(long long done) override
    {
        const bool last = Total > 0 && done >= Total;
        if (!last && Since_Update.elapsed() < Update_Every_Ms)
            return !Dialog.wasCanceled();
        Since_Update.restart();
        // Without a known total the bar is a busy indicator; the value still has to move for
        // the dialog to notice the time that has passed.
        const long long value = Total > 0 ? std::min(done, Total) / Scale : ++Busy_Ticks;
        Dialog.setValue(static_cast<int>(std::min<long long>(value, INT_MAX)));
        return !Dialog.wasCanceled();
    }

private:
    const long long Total;
    const long long Scale;
    long long Busy_Ticks = 0;
    QProgressDialog Dialog;
    QElapsedTimer Since_Update;
};

}   // namespace

std::unique_ptr<Progress> Make_Progress_Window(QWidget* parent, const QString& label, long long total)
{
    return std::make_unique<Progress_Window>(parent, label, total);
}
