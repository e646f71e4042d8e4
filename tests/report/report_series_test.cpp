// A series of area reports as a client reads it: one page sequence over the whole series in one
// PDF, each file on its own when the series is split per component, the document information of
// every PDF, and "-.-" where nothing was computed. Read back with poppler.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "codec/gbk_qt.h"
#include "report/engine/report_engine.h"
#include "report/report_commands.h"
#include "report/report_fields.h"
#include "report/report_print_preview.h"
#include "settings/rebound_tester_config.h"
#include "tests/report/report_fixture.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/host_tool.h"

namespace {

// Exports reports to PDF files in a temporary folder and checks the text and document information
// that poppler reads back from them. SetUp puts the default templates into a scratch application
// folder, fills Project with long components and chooses area reports; a test may change the
// project or the settings, then exports and inspects the files. Two settings steer the result:
// Default_Print_Template picks the component report (0) or the area reports (1), and Pdf_Files
// picks one file (0) or one per component (1). These settings live in the shared Get_Config()
// object, so changes made between two exports count for the second.
class Series_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (Template_Kind kind : {Template_Kind::Area, Template_Kind::Component}) {
            App.Make_Folder(kind);
            fs::copy_file(Template_Folder(CORVANE_SOURCE_DIR, kind) / u8"默认模版", App.Folder(kind) / u8"默认模版");
        }
        // Four checked components of 40 areas: every area report takes more than one page.
        Fill_Project(Project, 4, 0b1111);
        for (unsigned i = 0; i < Project.Component_Count(); ++i) {
            R_Component& c = *Project.Get_Component(static_cast<int>(i));
            while (c.Areas_Number < 40)
                c.Add_Area();
            // The areas from index 3 on become copies of area 0, so that the added ones hold
            // filled-in readings too.
            for (unsigned a = 3; a < c.Areas_Number; ++a)
                c.Areas[a] = c.Areas[0];
        }
        Get_Config().Default_Print_Template = 1;
    }
    // Get_Config() outlives the fixture; without this, a test that split the series would leave
    // the choice of files to the tests after it.
    void TearDown() override { Get_Config().Pdf_Files = 0; }

    // 导出 PDF… after its file dialog, with the settings' choice of files.
    void Export(int pdf_files, const QString& name)
    {
        Get_Config().Pdf_Files = pdf_files;
        // A failing ASSERT leaves this helper but not the test that called it, which then goes on
        // and fails on the file it cannot read.
        ASSERT_TRUE(Export_Report_Pdf(Context, fs::path(Out.filePath(name).toStdU16String())))
            << Dialogs->Messages().join(";").toStdString();
        // An export that raises a message fails here, so a test that expects a warning calls
        // Export_Report_Pdf itself.
        EXPECT_TRUE(Dialogs->Messages().isEmpty());
    }

    // The footer's page number and count of every page.
    static std::vector<std::pair<int, int>> Footers(const QString& pdf)
    {
        std::vector<std::pair<int, int>> numbers;
        static const QRegularExpression footer(QStringLiteral("第(\\d+)页共(\\d+)页"));
        for (const Pdf_Page& page : Pdf_Pages(pdf)) {
            const auto match = footer.match(page.Text());
            // A page without a footer gives {-1, -1} instead of being skipped, so entry p stays
            // page p + 1 and the comparison fails on the right page. "第3页共8页" gives {3, 8}.
            numbers.emplace_back(match.hasMatch() ? match.captured(1).toInt() : -1,
                                 match.hasMatch() ? match.captured(2).toInt() : -1);
        }
        return numbers;
    }

    static QString Pdf_Info(const QString& pdf)
    {
        return Host_Tool_Output(QStringLiteral("pdfinfo"), pdf);
    }

    Test_App_Dir App;
    QTemporaryDir Out;
    Scripted_Dialogs_Scope Dialogs;
    Rebound_Project Project;
    Report_Field_Handles Handles;
    TReport_Print_Preview Preview;
    // Holds on to the members above, which are initialised in the order of declaration, so it has
    // to come after them.
    Report_Command_Context Context{Project, Handles, &Preview, Get_Config(), {}, nullptr, {}};
};

TEST_F(Series_Test, One_File_Numbers_Every_Page_Of_The_Series_As_One_Report)
{
    Export(0, QStringLiteral("series.pdf"));
    const auto footers = Footers(Out.filePath(QStringLiteral("series.pdf")));
    // Four components at two pages or more each make at least 8; ASSERT, because with no pages at
    // all the loop below would check nothing.
    ASSERT_GE(footers.size(), 8u) << "at least two pages per component";
    for (size_t p = 0; p < footers.size(); ++p)
        EXPECT_EQ(footers[p], std::make_pair(int(p) + 1, int(footers.size()))) << "page " << p + 1;
    // Each component still starts on a page of its own.
    const std::vector<Pdf_Page> pages = Pdf_Pages(Out.filePath(QStringLiteral("series.pdf")));
    // Counts the pages that show 测区数, adding each bool as 0 or 1; a component report carries that
    // label on its first page, so four components give 4.
    int starts = 0;
    for (const Pdf_Page& page : pages)
        starts += page.Text().contains(QStringLiteral("测区数"));
    EXPECT_EQ(starts, 4);
}

TEST_F(Series_Test, One_File_Per_Component_Numbers_Each_File_On_Its_Own)
{
    Export(1, QStringLiteral("area.pdf"));
    // The chosen name serves as a base for the split files and is not written itself.
    EXPECT_FALSE(QFile::exists(Out.filePath(QStringLiteral("area.pdf"))));
    for (int i = 1; i <= 4; ++i) {
        // arg(i) replaces both %1 at once: for i = 2 the name is "area-002-构件2.pdf".
        const QString file = Out.filePath(QStringLiteral("area-00%1-构件%1.pdf").arg(i));
        const auto footers = Footers(file);
        ASSERT_GE(footers.size(), 2u) << file.toStdString();
        for (size_t p = 0; p < footers.size(); ++p)
            EXPECT_EQ(footers[p], std::make_pair(int(p) + 1, int(footers.size()))) << file.toStdString();
        const QString info = Pdf_Info(file);
        EXPECT_TRUE(info.contains(QStringLiteral("构件%1").arg(i))) << "the subject names the component\n"
                                                                     << info.toStdString();
    }
}

TEST_F(Series_Test, Every_Pdf_Has_A_Title_Subject_And_Creator)
{
    Export(0, QStringLiteral("area.pdf"));
    // Switches from the area reports to the component report, so that both kinds are covered by
    // the checks below.
    Get_Config().Default_Print_Template = 0;
    Export(0, QStringLiteral("component.pdf"));
    for (const char* name : {"area.pdf", "component.pdf"}) {
        const QString info = Pdf_Info(Out.filePath(QString::fromUtf8(name)));
        SCOPED_TRACE(name);
        // pdfinfo pads its labels into a column, hence \s+; \S+ leaves open the words after 回弹法,
        // so one pattern serves both reports.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+回弹法\\S+ - 滨江花园三期"))))
            << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Subject:\\s+回弹法检测混凝土抗压强度"))))
            << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Corvane")))) << info.toStdString();
        // Poppler's tools print "Syntax Error" when they meet a malformed PDF, even where they can
        // still read the information.
        EXPECT_FALSE(info.contains(QStringLiteral("Syntax Error"))) << info.toStdString();
    }
}

TEST_F(Series_Test, A_Component_Never_Evaluated_Shows_Dashes_Not_A_Strength_Below_The_Curve)
{
    R_Component& fresh = *Project.Get_Component(1);
    // Zero stands for a result that was not computed. The areas are cleared as well, because the
    // reports would otherwise still find strengths there.
    fresh.Strength_Avg = fresh.Strength_Min = fresh.Strength_Sd = fresh.Strength_E = 0;
    for (unsigned a = 0; a < fresh.Areas_Number; ++a)
        fresh.Areas[a].Strength = 0;
    Get_Config().Default_Print_Template = 0;
    Export(0, QStringLiteral("component.pdf"));
    Get_Config().Default_Print_Template = 1;
    // Split per component so that the file read below holds component 2 alone, without the
    // computed values of the other three.
    Export(1, QStringLiteral("area.pdf"));
    for (const QString& file : {Out.filePath(QStringLiteral("component.pdf")), Out.filePath(QStringLiteral("area-002-构件2.pdf"))}) {
        const QString text = Pdf_Text(file);
        EXPECT_FALSE(text.contains(QStringLiteral("<60.1"))) << file.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("-.-"))) << file.toStdString();
    }
}

TEST_F(Series_Test, The_Signatures_Never_Stand_Alone_On_The_Last_Page)
{
    Get_Config().Default_Print_Template = 0;
    // Every count up to four pages of rows (28, 31, 52 and 67 used to leave the signature lines
    // on a page of their own).
    for (int count = 20; count <= 70; ++count) {
        SCOPED_TRACE(count);
        Project.Clear_Components();
        // The mask has 32 bits while count goes up to 70, so components from index 32 on have no
        // bit of their own; the loop below checks them all.
        Fill_Project(Project, count, 0xFFFFFFFFu);
        for (unsigned i = 0; i < Project.Component_Count(); ++i)
            Project.Get_Component(static_cast<int>(i))->Set_Checked(true);
        const QString name = QStringLiteral("c%1.pdf").arg(count);
        Export(0, name);
        // Spaces go first, since text extraction may put them between the characters of a label.
        // The form feed ends each page, and skipping empty parts drops the piece after the last
        // one, so that back() is the last page.
        const QStringList pages = Pdf_Text(Out.filePath(name)).remove(QLatin1Char(' ')).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        ASSERT_FALSE(pages.isEmpty());
        const QString last = pages.back();
        EXPECT_TRUE(last.contains(QStringLiteral("检测：")) && last.contains(QStringLiteral("批准：")));
        EXPECT_TRUE(last.contains(QStringLiteral("构件%1").arg(count))) << "the last row is on the signatures' page";
        EXPECT_TRUE(last.contains(QStringLiteral("以下空白")));
        EXPECT_TRUE(last.contains(QStringLiteral("检测专用章")));
    }
}

TEST_F(Series_Test, A_Row_Split_Over_Pages_Repeats_Its_Number_And_Name_Marked_Continued)
{
    QString remark;
    // 600 times four characters make a remark of 2400, too long for the rest of the first page, so
    // row 2 has to be split.
    for (int i = 0; i < 600; ++i)
        remark += QStringLiteral("备注很长");
    Project.Get_Component(1)->Bak_Info = To_Gbk(remark);
    Get_Config().Default_Print_Template = 0;
    Export(0, QStringLiteral("split.pdf"));
    const std::vector<Pdf_Page> pages = Pdf_Pages(Out.filePath(QStringLiteral("split.pdf")));
    ASSERT_GE(pages.size(), 2u);
    EXPECT_FALSE(pages[0].Text().contains(QStringLiteral("（续）")));
    // The narrow 序号 column puts the mark under the number.
    EXPECT_EQ(pages[1].Text().count(QStringLiteral("续")), 2) << pages[1].Text().toStdString();
    EXPECT_TRUE(pages[1].Text().contains(QStringLiteral("构件2（续）"))) << pages[1].Text().toStdString();
    bool number = false;
    // Compares whole words, since a search of the page text for "2" would already be met by the
    // name 构件2.
    for (const Pdf_Word& word : pages[1].Words)
        number = number || word.Text == QStringLiteral("2");
    EXPECT_TRUE(number) << "the row's number again";
}

TEST_F(Series_Test, Characters_No_Font_Has_Show_A_Mark_And_Are_Named_In_One_Warning)
{
    // U+20000 and U+2A6D6 (CJK extension B): no installed face draws them.
    Project.Get_Component(0)->Component_Name = To_Gbk(QString::fromUcs4(U"梁\U00020000"));
    // U+20000 comes up again here: three occurrences in the series, but two different characters,
    // and the warning counts and lists the different ones.
    Project.Get_Component(2)->Component_Name = To_Gbk(QString::fromUcs4(U"柱\U0002A6D6\U00020000"));
    Get_Config().Pdf_Files = 0;
    // Called directly because Export would fail on the warning expected here.
    ASSERT_TRUE(Export_Report_Pdf(Context, fs::path(Out.filePath(QStringLiteral("glyphs.pdf")).toStdU16String())));
    ASSERT_EQ(Dialogs->Messages().size(), 1) << "one warning for the whole series";
    EXPECT_EQ(Dialogs->Messages()[0],
              QString::fromUcs4(U"报表中有 2 个字符没有可用的字体，已显示为“〓”：U+20000 \U00020000、U+2A6D6 \U0002A6D6"));
    const QString text = Pdf_Text(Out.filePath(QStringLiteral("glyphs.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("梁〓"))) << text.toStdString();
    // One mark for each character, although a character above U+FFFF takes two UTF-16 units in a
    // QString: two marks, not four.
    EXPECT_TRUE(text.contains(QStringLiteral("柱〓〓")));
}

}  // namespace
