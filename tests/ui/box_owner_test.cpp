// The Qt boxes behind the dialog seam belong to a window: to the main window when no window is
// active, never to a progress window; a progress window steps aside while a box is open and does
// not appear while one waits, and comes back after it.
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "dialogs/dialog_service.h"
#include "tests/support/scripted_dialogs.h"

namespace {

QProgressDialog* Progress_Window_Of(QWidget& window)
{
    return window.findChild<QProgressDialog*>();
}

// What a box saw of its surroundings while it was open; the box is then answered with OK.
struct Seen_From_Box {
    QWidget* Parent = nullptr;
    bool Progress_Visible = true;
};

void Look_And_Answer(Seen_From_Box& seen, QWidget& window)
{
    QTimer::singleShot(0, [&seen, &window] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.Parent = box->parentWidget();
        const QProgressDialog* progress = Progress_Window_Of(window);
        seen.Progress_Visible = progress != nullptr && progress->isVisible();
        box->accept();
    });
}

TEST(Box_Owner, A_Message_Belongs_To_The_Main_Window_When_No_Window_Is_Active)
{
    Qt_Dialogs_Scope qt_dialogs;
    QMainWindow window;
    window.show();
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    for (auto show : {+[] { Dialogs().Message(QStringLiteral("构件文件[/x/missing.Q31]打开失败！")); },
                      +[] { Dialogs().Error_Box(QStringLiteral("检测日期“2023-00-05”不是有效的日期")); }}) {
        Seen_From_Box seen;
        Look_And_Answer(seen, window);
        show();
        EXPECT_EQ(seen.Parent, &window);
    }
}

TEST(Box_Owner, A_Progress_Window_Steps_Aside_For_A_Box_And_Returns_After_It)
{
    Qt_Dialogs_Scope qt_dialogs;
    QMainWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    std::unique_ptr<Progress> progress = Dialogs().Begin_Progress(&window, QStringLiteral("正在导入构件文件……"));
    QTest::qWait(600);   // longer than the work lasts before its window shows
    ASSERT_TRUE(progress->Step(1, 3));
    ASSERT_TRUE(Progress_Window_Of(window)->isVisible());
    QApplication::setActiveWindow(Progress_Window_Of(window));

    Seen_From_Box seen;
    Look_And_Answer(seen, window);
    Dialogs().Message(QStringLiteral("构件文件[/x/missing.Q31]打开失败！"));

    EXPECT_EQ(seen.Parent, &window) << "the box belongs to the window, not to its progress";
    EXPECT_FALSE(seen.Progress_Visible) << "no progress window over the box";
    EXPECT_TRUE(Progress_Window_Of(window)->isVisible()) << "back once the box is answered";
    EXPECT_TRUE(progress->Step(2, 3)) << "answering the box cancels nothing";
}

TEST(Box_Owner, A_Progress_Window_Does_Not_Appear_While_A_Box_Waits)
{
    Qt_Dialogs_Scope qt_dialogs;
    QMainWindow window;
    window.show();
    std::unique_ptr<Progress> progress = Dialogs().Begin_Progress(&window, QStringLiteral("正在导入构件文件……"));
    ASSERT_TRUE(progress->Step(0, 3));   // too early for the window
    bool visible_while_waiting = true;
    QTimer::singleShot(700, [&] {       // the box has waited past the time the window would show
        visible_while_waiting = Progress_Window_Of(window) && Progress_Window_Of(window)->isVisible();
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    Dialogs().Message(QStringLiteral("构件文件[/x/missing.Q31]打开失败！"));
    EXPECT_FALSE(visible_while_waiting);
}

}  // namespace
