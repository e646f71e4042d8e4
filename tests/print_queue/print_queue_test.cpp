// Printing a component report to a real CUPS queue: a private scheduler with a cups-pdf queue,
// the print command with the printer chosen by name (no print dialog), and the PDF the queue
// wrote must have as many pages as the report.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <memory>

#include "report/engine/report_engine.h"
#include "report/report_commands.h"
#include "report/report_fields.h"
#include "report/report_print_preview.h"
#include "settings/rebound_tester_config.h"
#include "tests/print_queue/private_cups.h"
#include "tests/report/report_fixture.h"
#include "tests/support/scripted_dialogs.h"

namespace {

const QString Queue = QStringLiteral("Corvane_Test_PDF");

int Pdf_Page_Count(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(30000))
        return -1;
    const auto match = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
                           .match(QString::fromUtf8(info.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

class Print_Queue_Test : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Cups = std::make_unique<Private_Cups>();
        Start_Failure = Cups->Start();
        if (!Start_Failure.isEmpty())
            return;
        Queue_Failure = Cups->Add_Pdf_Queue(Queue);
        // Qt's print support reaches CUPS through libcups, which reads the server from here on
        // its first use; nothing in this program has printed before.
        qputenv("CUPS_SERVER", Cups->Server().toLatin1());
    }
    static void TearDownTestSuite() { Cups.reset(); }

    void SetUp() override
    {
        if (!Start_Failure.isEmpty())
            GTEST_SKIP() << "cupsd cannot start here: " << Start_Failure.toStdString();
        ASSERT_TRUE(Queue_Failure.isEmpty()) << Queue_Failure.toStdString();
        for (Template_Kind kind : {Template_Kind::Component, Template_Kind::Area}) {
            App.Make_Folder(kind);
            fs::copy_file(Template_Folder(CORVANE_SOURCE_DIR, kind) / u8"默认模版", App.Folder(kind) / u8"默认模版");
        }
        Get_Config().Default_Print_Template = 0;   // the component report
        Before = Cups->Output_Pdfs();
    }

    // The PDFs the queue wrote during this test, once its jobs are done.
    QStringList New_Pdfs()
    {
        EXPECT_TRUE(Cups->Wait_Until_Jobs_Done(Queue, 90000)) << Cups->Error_Log_Tail().toStdString();
        QStringList pdfs = Cups->Output_Pdfs();
        for (const QString& old : Before)
            pdfs.removeAll(old);
        return pdfs;
    }

    static inline std::unique_ptr<Private_Cups> Cups;
    static inline QString Start_Failure;
    static inline QString Queue_Failure;

    Test_App_Dir App;
    QStringList Before;   // the PDFs of earlier tests
    Scripted_Dialogs_Scope Dialogs;
    Rebound_Project Project;
    Report_Field_Handles Handles;
    TReport_Print_Preview Preview;
    Report_Command_Context Context{Project, Handles, &Preview, Get_Config(), {}, nullptr, {}, Queue};
};

TEST_F(Print_Queue_Test, Component_Report_On_A_Named_Queue_Prints_Every_Page)
{
    Fill_Project(Project, 30, 0x3FFFFFFFu);   // all checked: more rows than one page holds
    Run_Report_Command(Context, Report_Output::Print);
    EXPECT_TRUE(Dialogs->Shown.empty()) << "no print dialog and no message: "
                                        << Dialogs->Messages().join(";").toStdString();
    const int report_pages = Preview.Grid_Report->Page_Count();
    ASSERT_GE(report_pages, 2) << "the report must run over a page for the count to mean something";

    const QStringList pdfs = New_Pdfs();
    ASSERT_EQ(pdfs.size(), 1) << pdfs.join(";").toStdString() << "\n" << Cups->Error_Log_Tail().toStdString();
    EXPECT_EQ(Pdf_Page_Count(pdfs.front()), report_pages);
}

TEST_F(Print_Queue_Test, Area_Reports_Go_To_The_Named_Queue_As_One_Job_Each)
{
    Fill_Project(Project, 3, 0b101u);
    Get_Config().Default_Print_Template = 1;   // one area report per checked component
    Run_Report_Command(Context, Report_Output::Print);
    EXPECT_TRUE(Dialogs->Shown.empty()) << Dialogs->Messages().join(";").toStdString();

    const QStringList pdfs = New_Pdfs();
    ASSERT_EQ(pdfs.size(), 2) << pdfs.join(";").toStdString() << "\n" << Cups->Error_Log_Tail().toStdString();
    for (const QString& pdf : pdfs)
        EXPECT_EQ(Pdf_Page_Count(pdf), 1) << pdf.toStdString();
}

TEST_F(Print_Queue_Test, An_Unknown_Printer_Name_Is_Reported_And_Nothing_Printed)
{
    Fill_Project(Project, 2, 0b11u);
    Context.Printer_Name = QStringLiteral("No_Such_Queue");
    Run_Report_Command(Context, Report_Output::Print);
    EXPECT_EQ(Dialogs->Messages(), QStringList{QStringLiteral("打印失败：没有名为 \"No_Such_Queue\" 的打印机")});
    EXPECT_EQ(Cups->Output_Pdfs(), Before);
}

}  // namespace
