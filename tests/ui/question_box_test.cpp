// The Qt question box behind the dialog seam: a Yes/No box can only be answered, Escape and the
// window's close button do nothing; on a Yes/No/Cancel box they answer Cancel. Enter answers Yes,
// except on a question before a file is overwritten, where it answers No.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "dialogs/dialog_service.h"
#include "tests/support/scripted_dialogs.h"

namespace {

TEST(Question_Box, Escape_And_Close_Do_Not_Answer_A_Yes_No_Box)
{
    struct Case {
        bool with_cancel;
        Answer expected;
    };
    for (const Case c : {Case{false, Answer::Yes}, Case{true, Answer::Cancel}}) {
        Qt_Dialogs_Scope qt_dialogs;
        bool still_open_after_escape = false;
        bool still_open_after_close = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, Qt::Key_Escape);
            still_open_after_escape = box->isVisible();
            if (!still_open_after_escape)
                return;
            box->close();
            still_open_after_close = box->isVisible();
            if (still_open_after_close)
                box->button(QMessageBox::Yes)->click();
        });
        const Answer answer = Dialogs().Question(QStringLiteral("退出前是否保存当前工程？"), QStringLiteral("提示"),
                                                 c.with_cancel);
        EXPECT_EQ(answer, c.expected) << "with cancel " << c.with_cancel;
        EXPECT_EQ(still_open_after_escape, !c.with_cancel);
        EXPECT_EQ(still_open_after_close, !c.with_cancel);
    }
}

TEST(Question_Box, Enter_Answers_No_Only_Before_An_Overwrite)
{
    struct Case {
        bool overwrite;
        Answer expected;
    };
    for (const Case c : {Case{false, Answer::Yes}, Case{true, Answer::No}}) {
        Qt_Dialogs_Scope qt_dialogs;
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                QTest::keyClick(box, Qt::Key_Return);
        });
        const QString text = QStringLiteral("文件/tmp/a.prj已存在，是否覆盖？");
        const Answer answer = c.overwrite ? Dialogs().Question_Default_No(text, QStringLiteral("提示"))
                                          : Dialogs().Question(text, QStringLiteral("提示"), false);
        EXPECT_EQ(answer, c.expected) << "overwrite question " << c.overwrite;
    }
}

}  // namespace
