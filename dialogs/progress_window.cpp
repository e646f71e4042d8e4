#include "dialogs/progress_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <algorithm>
#include <climits>
#include <set>
#include <utility>

namespace {

constexpr int Show_After_Ms = 500;
// Between two updates of the window the work runs undisturbed; the window (and its cancel
// button) is served only at the updates.
constexpr int Update_Every_Ms = 40;
// Marks the progress dialogs, so that boxes are never parented to one.
constexpr const char* Progress_Property = "corvane_progress_window";

class Progress_Window;

// The progress windows alive, and how many boxes are open now.
std::set<Progress_Window*>& Live_Windows()
{
    static std::set<Progress_Window*> windows;
    return windows;
}
int Boxes_Open = 0;

class Progress_Window final : public Progress {
public:
    Progress_Window(QWidget* parent, const QString& label)
        : Dialog(label, QStringLiteral("取消"), 0, 0, parent)
    {
        Dialog.setProperty(Progress_Property, true);
        Dialog.setWindowTitle(App_Title());
        Dialog.setWindowModality(Qt::WindowModal);
        // The window is shown here, in Step, never by the dialog's own timer: that timer would
        // fire in the event loop of a message box and put the window over the box.
        Dialog.setMinimumDuration(INT_MAX);
        Dialog.setAutoClose(false);
        Dialog.setAutoReset(false);
        Dialog.setValue(0);
        Since_Start.start();
        Since_Update.start();
        Live_Windows().insert(this);
    }
    ~Progress_Window() override { Live_Windows().erase(this); }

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
            // Without a total the bar is a busy indicator.
            if (Dialog.maximum() != 0)
                Dialog.setMaximum(0);
            Dialog.setValue(Busy_Ticks = Busy_Ticks == INT_MAX ? 1 : Busy_Ticks + 1);
        }
        if (!Dialog.isVisible() && !Hidden_For_Box && Boxes_Open == 0 && Since_Start.elapsed() >= Show_After_Ms &&
            !Dialog.wasCanceled())
            Dialog.show();
        // The cancel button is served here, while the window is up; it is window-modal, so the
        // rest of the window takes no input meanwhile.
        if (Dialog.isVisible())
            QCoreApplication::processEvents();
        return !Dialog.wasCanceled();
    }

    // A box opens: out of its way, to come back when the last box is closed.
    void Hide_For_Box()
    {
        if (Dialog.isVisible()) {
            Dialog.hide();
            Hidden_For_Box = true;
        }
    }
    void Show_After_Boxes()
    {
        if (std::exchange(Hidden_For_Box, false) && !Dialog.wasCanceled())
            Dialog.show();
    }

private:
    int Busy_Ticks = 0;
    bool Hidden_For_Box = false;
    QProgressDialog Dialog;
    QElapsedTimer Since_Start;
    QElapsedTimer Since_Update;
};

}   // namespace

std::unique_ptr<Progress> Make_Progress_Window(QWidget* parent, const QString& label)
{
    return std::make_unique<Progress_Window>(parent, label);
}

bool Is_Progress_Window(const QWidget* window)
{
    return window != nullptr && window->property(Progress_Property).toBool();
}

Progress_Windows_Held::Progress_Windows_Held()
{
    if (Boxes_Open++ == 0)
        for (Progress_Window* window : Live_Windows())
            window->Hide_For_Box();
}

Progress_Windows_Held::~Progress_Windows_Held()
{
    if (--Boxes_Open == 0)
        for (Progress_Window* window : Live_Windows())
            window->Show_After_Boxes();
}
