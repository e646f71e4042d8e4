// The toolkit's own texts in Chinese once the translations are loaded, whatever the locale the
// tests run in; figures keep their decimal point; the Qt progress window of the dialog seam.
#include <QAbstractProxyModel>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QLocale>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QWidget>
#include <gtest/gtest.h>

#include "dialogs/file_dialog_texts.h"
#include "dialogs/progress_window.h"
#include "evaluation/strength_display.h"
#include "tests/support/decimal_comma_locale.h"
#include "ui/toolkit_translations.h"

namespace {

// The translations are loaded once for the whole suite, and each test asserts `Loaded` before it
// compares any text.
class Toolkit_Texts : public ::testing::Test {
protected:
    // GoogleTest runs this before the suite's first test. The application object must already
    // exist by then, because its pointer is dereferenced here.
    static void SetUpTestSuite() { Loaded = Load_Toolkit_Translations(*QCoreApplication::instance()); }
    static inline bool Loaded = false;
};

TEST_F(Toolkit_Texts, Message_Box_Buttons_Read_Chinese)
{
    ASSERT_TRUE(Loaded) << "qt6-translations-l10n is not installed (scripts/install-deps.sh installs it)";
    QMessageBox box(QMessageBox::NoIcon, QString(), QString(),
                    QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const std::pair<QMessageBox::StandardButton, const char*> buttons[] = {
        {QMessageBox::Ok, "确定"}, {QMessageBox::Yes, "是"}, {QMessageBox::No, "否"}, {QMessageBox::Cancel, "取消"}};
    // Yes and No carry their keyboard letter as Chinese dialogs do: "是(&Y)", "否(&N)".
    const QRegularExpression accelerator(QStringLiteral("\\(&[A-Z]\\)$"));
    // The pattern cuts a trailing keyboard letter, so "是(&Y)" is compared as "是", while a text
    // without one passes unchanged.
    for (const auto& [button, text] : buttons)
        EXPECT_EQ(box.button(button)->text().remove(accelerator), QString::fromUtf8(text));
}

TEST_F(Toolkit_Texts, Calendars_Speak_Chinese_And_Figures_Keep_Their_Point)
{
    ASSERT_TRUE(Loaded);
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    QCalendarWidget calendar;
    // Qt counts months and weekdays from 1, with Monday as day 1, so these are November and
    // Monday.
    EXPECT_EQ(calendar.locale().standaloneMonthName(11), QStringLiteral("十一月"));
    EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("周一"));

    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral("."));
    const Decimal_Comma_Locale comma;
    // The formatting runs while `comma` is alive. 61.5 is exact in binary, so rounding plays no
    // part in the result.
    EXPECT_EQ(Format_Fixed(61.5f, 1), "61.5");
}

TEST_F(Toolkit_Texts, The_File_Dialog_Shows_Kinds_Sizes_And_Dates_In_Chinese_Whatever_The_System_Locale)
{
    ASSERT_TRUE(Loaded);
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // 1536 bytes are 1.5 times 1024, which gives "1.50 KiB" below; 100 bytes stay under one KiB
    // and are shown as bytes.
    for (const auto& [name, size] : {std::pair{"small.Q31", 100}, std::pair{"large.prj", 1536}}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, '\0'));
    }
    QFileDialog dialog(nullptr, QString(), dir.path());
    // A native dialog would have no QFileSystemModel child to find, so Qt's own dialog is needed
    // for the checks below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    Give_Chinese_File_Columns(dialog);
    auto* files = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
    dialog.show();
    // The model reads the directory in the background. The count is looked at first, because
    // waiting for a signal that has already come would run into the five second limit.
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(5000));
    const QAbstractProxyModel* shown = dialog.proxyModel();
    ASSERT_NE(shown, nullptr);
    // The model's index is mapped through the dialog's proxy, so the text is what the view shows.
    // Column 1 is the size, 2 the kind and 3 the date.
    const auto cell = [&](const char* name, int column) {
        const QModelIndex source = files->index(dir.filePath(QString::fromLatin1(name)));
        return shown->mapFromSource(source).siblingAtColumn(column).data().toString();
    };
    const QString kind = files->type(files->index(dir.filePath(QStringLiteral("sub"))));
    if (kind != QLatin1String("Folder") && kind != QStringLiteral("文件夹"))
        GTEST_SKIP() << "the file kinds come from the system's shell here (" << kind.toStdString()
                     << "), which names them in its own language";
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    EXPECT_EQ(dialog.locale(), chinese);
    EXPECT_EQ(cell("sub", 2), QStringLiteral("文件夹"));
    EXPECT_EQ(cell("small.Q31", 1), QStringLiteral("100 字节"));
    EXPECT_EQ(cell("large.prj", 1), QStringLiteral("1.50 KiB"));
    // The expected date is built from the model's own time stamp, so the check concerns its format
    // and not the clock.
    const QDateTime modified = files->lastModified(files->index(dir.filePath(QStringLiteral("large.prj"))));
    EXPECT_EQ(cell("large.prj", 3), chinese.toString(modified, QLocale::ShortFormat));
}

TEST(Progress_Window, Answers_False_Once_Cancelled_And_Closes_With_Its_Object)
{
    QWidget parent;
    std::unique_ptr<Progress> progress = Make_Progress_Window(&parent, QStringLiteral("正在打开工程文件……"));
    auto* dialog = parent.findChild<QProgressDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->labelText(), QStringLiteral("正在打开工程文件……"));
    EXPECT_TRUE(progress->Step(1, 10));
    // QProgressDialog waits for its minimum duration before it appears, and this work takes next
    // to no time.
    EXPECT_FALSE(dialog->isVisible()) << "short work shows nothing";
    EXPECT_TRUE(progress->Step(10, 10));
    EXPECT_EQ(dialog->maximum(), 10);
    // With automatic reset on, a QProgressDialog would drop its value on reaching the maximum; 10
    // shows that it stays.
    EXPECT_EQ(dialog->value(), 10);
    dialog->cancel();
    // The same figures gave true a moment ago, so the false comes from the cancelling alone.
    EXPECT_FALSE(progress->Step(10, 10));
    progress.reset();
    // No event loop runs between the reset and this line, so the dialog must be deleted at once
    // and not by a deferred delete.
    EXPECT_EQ(parent.findChild<QProgressDialog*>(), nullptr);
}

}   // namespace
