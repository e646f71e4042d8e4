/*
 * Drives the preview control as a user would, by clicking its buttons and reading its page label.
 * The fixture joins an engine to a control and feeds it numbered rows from a counter that does not
 * rewind itself, so a test can tell from the counter and the record count whether data was fetched
 * again. Start produces the pages, and later calls use them until Stop.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>

#include "engine_fixture.h"
#include "report/engine/report_engine.h"
#include "tests/support/scripted_dialogs.h"

namespace {

class Preview : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Engine.Load_From_Bytes(Small_Template(), QStringLiteral("t")));
        Engine.Set_Fetch_Record_Handler([this](bool& end_of_data) {
            const int k = Counter++;
            // Row 121 is not given: the flag stays true and production ends after 121 calls.
            if (k < Rows) {
                Engine.Set_Field_Integer(Engine.FieldByName(QStringLiteral("序号")), k + 1);
                end_of_data = false;
            }
        });
    }
    QString Page_Label() { return Control.findChild<QLabel*>(QStringLiteral("Preview_Page_Label"))->text(); }
    // Buttons are found by object name. A name that matches nothing gives a null pointer, which is
    // used at once.
    void Click(const char* name) { Control.findChild<QToolButton*>(QString::fromLatin1(name))->click(); }

    Report_Engine Engine;
    // Declared after Engine because it is built from its address; members are destroyed in reverse
    // order, so the control goes before the engine it points to.
    Report_Preview_Control Control{&Engine};
    int Counter = 0;
    int Rows = 120;
};

TEST_F(Preview, StartShowsThePagesAndTheButtonsMoveThroughThem)
{
    Control.Start();
    const int pages = Engine.Page_Count();
    ASSERT_GT(pages, 2);
    EXPECT_EQ(Page_Label(), QStringLiteral("第 1 页 共 %1 页").arg(pages));
    Click("Preview_Next");
    // Current_Page counts from 0, the label from 1.
    EXPECT_EQ(Control.Current_Page(), 1);
    Click("Preview_Last");
    EXPECT_EQ(Control.Current_Page(), pages - 1);
    Click("Preview_Next");
    EXPECT_EQ(Control.Current_Page(), pages - 1) << "stays on the last page";
    Click("Preview_First");
    EXPECT_EQ(Page_Label(), QStringLiteral("第 1 页 共 %1 页").arg(pages));
}

TEST_F(Preview, StartingAgainBeforeStopKeepsThePagesOfTheFirstRun)
{
    Control.Start();
    const int pages = Engine.Page_Count();
    Control.Start();   // the producer is at its end now
    EXPECT_EQ(Engine.Page_Count(), pages);
    EXPECT_EQ(Engine.Record_Count(), Rows);
    Control.Stop();
    // The producer is rewound and cut to one row, so that a fresh production differs clearly from
    // the kept pages.
    Counter = 0;
    Rows = 1;
    Control.Start();
    EXPECT_EQ(Engine.Record_Count(), 1);
}

TEST_F(Preview, PrintingFromThePreviewUsesItsPagesAndGoesThroughTheDialogSeam)
{
    // Must be in place before the click, since a real print dialog would wait for a user.
    Scripted_Dialogs_Scope dialogs;
    Control.Start();
    const int calls_before = Counter;
    Click("Preview_Print");   // the scripted dialog cancels
    ASSERT_EQ(dialogs->Shown.size(), 1u);
    EXPECT_EQ(dialogs->Shown[0].kind, Shown_Dialog::Kind::Exec);
    EXPECT_EQ(Counter, calls_before) << "no new fetch";
    EXPECT_EQ(Engine.Record_Count(), Rows);
}

TEST_F(Preview, ZoomChangesThePageSize)
{
    Control.Start();
    // Set explicitly, so that the comparison does not depend on the zoom that Start leaves.
    Control.Set_Zoom(1.0);
    auto* view = Control.findChild<QScrollArea*>()->widget();
    const int width_at_100 = view->width();
    Control.Set_Zoom(2.0);
    // Two pixels are allowed for rounding.
    EXPECT_NEAR(view->width(), 2 * width_at_100, 2);
}

}   // namespace

namespace {
// Saves a picture of the control when REPORT_ENGINE_OUTPUT names a folder, to look at by eye.
TEST_F(Preview, ShowsThePageInAWindow)
{
    // Given its size before Start, so that the page is fitted to a window 900 wide.
    Control.resize(900, 700);
    Control.show();
    Control.Start();
    const QString kept = qEnvironmentVariable("REPORT_ENGINE_OUTPUT");
    if (!kept.isEmpty())
        Control.grab().save(kept + QStringLiteral("/preview.png"));
    EXPECT_GT(Control.findChild<QScrollArea*>()->widget()->width(), 600) << "fits the width";
}
}   // namespace
