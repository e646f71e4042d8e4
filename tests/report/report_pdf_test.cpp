// Both shipped reports rendered to PDF from a realistic project, read back with pdftotext.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "codec/gbk_qt.h"
#include "report/engine/report_engine.h"
#include "report/report_pdf.h"
#include "report/report_commands.h"
#include "report/report_fields.h"
#include "report/report_print_preview.h"
#include "settings/rebound_tester_config.h"
#include "tests/report/report_fixture.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/host_tool.h"

namespace {

// Each test gets its own application directory with copies of the shipped templates and its own
// project. A test adjusts the project, renders through Render_Pdf, which loads the template named
// by the settings and sets up Preview, and then checks either the plain text from Render or the
// word positions from Pages_With_A_Clear_Footer.
class Pdf_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (Template_Kind kind : {Template_Kind::Area, Template_Kind::Component}) {
            const fs::path source = Template_Folder(CORVANE_SOURCE_DIR, kind) / u8"默认模版";
            // A fatal failure in SetUp keeps the test body from running, so a missing template is
            // reported here and not as a row of missing texts.
            ASSERT_TRUE(fs::is_regular_file(source)) << source;
            App.Make_Folder(kind);
            fs::copy_file(source, App.Folder(kind) / u8"默认模版");
        }
        // Five components, the second one unchecked; twelve areas each with varied readings.
        Fill_Project(Project, 5, 0b11101);
        for (unsigned i = 0; i < Project.Component_Count(); ++i) {
            R_Component& c = *Project.Get_Component(static_cast<int>(i));
            while (c.Areas_Number < 12)
                c.Add_Area();
            for (unsigned a = 0; a < c.Areas_Number; ++a) {
                // The readings stay within 44 to 52. For component index 2 and area 0 the
                // remainders run 2, 5, 8, 2, 5, 8, giving the 46 49 52 46 49 52 that the area
                // report test looks for.
                for (int r = 0; r < 16; ++r)
                    c.Areas[a].Readings[r] = static_cast<std::uint8_t>(44 + (a * 7 + r * 3 + i) % 9);
                c.Areas[a].Rebound_Avg = 47.0f + 0.3f * static_cast<float>(a);
                // The strengths rise from 72.0 to 90.7: area index 10 gives 89.0 and index 11
                // passes the upper limit, so one report shows both a plain value and >90.0.
                c.Areas[a].Strength = 72.0f + 1.7f * static_cast<float>(a);
            }
            c.Strength_E = 60.1f;   // just below 60.1 in single precision
        }
        // Gives the component report a deviation that prints as -.-.
        Project.Get_Component(4)->Strength_Sd = 0.0f;
    }

    // Renders the report of the current settings to a PDF and returns its path.
    QString Render_Pdf(Template_Kind kind, R_Component* component, const QString& name)
    {
        Scripted_Dialogs_Scope dialogs;
        if (!Load_Report_Template(Context, kind)) {
            // A function that returns a value cannot use ASSERT, so the failure is recorded
            // together with the messages the dialogs got, and an empty path goes back.
            ADD_FAILURE() << "template not loaded: " << dialogs->Messages().join(";").toStdString();
            return {};
        }
        // Mode 1 prints the project's components and ignores the component argument, which callers
        // pass as null; mode 0 prints the areas of the one component set here.
        if (kind == Template_Kind::Component) {
            Preview.Set_Report_Mode(1);
        } else {
            Preview.Set_Report_Mode(0);
            Preview.Set_Report_Component(component);
        }
        const QString pdf = Out.filePath(name);
        EXPECT_TRUE(Write_Pdf(*Preview.Grid_Report, std::filesystem::path(pdf.toStdU16String()))) << Preview.Grid_Report->Last_Error().toStdString();
        // Keeps a copy for looking at, since Out is removed with the fixture. QFile::copy does not
        // overwrite, so a file of that name from an earlier run stays as it is.
        if (qEnvironmentVariableIsSet("CORVANE_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("CORVANE_KEEP_PDF") + "/" + name);
        return pdf;
    }

    // The same as the text of its PDF. As it stands: the PDF's text must carry the characters
    // drawn, not radicals sharing a glyph.
    QString Render(Template_Kind kind, R_Component* component, const QString& name)
    {
        // With -layout pdftotext keeps the blanks between words, so expected texts here are
        // written as printed, "80.2 MPa", unlike those compared with Pdf_Page::Text.
        return Pdftotext(Render_Pdf(kind, component, name), {QStringLiteral("-layout")});
    }

    // Every page of the PDF: no word reaches below the footer's top but the footer's own.
    std::vector<Pdf_Page> Pages_With_A_Clear_Footer(const QString& pdf)
    {
        // Converts millimetres to points, 25.4 mm being 72 points. The value belongs to the report
        // rendered last, so pdf must be the file from that same rendering.
        const double footer_top = Preview.Grid_Report->Footer_Top_Mm() * 72 / 25.4;
        const std::vector<Pdf_Page> pages = Pdf_Pages(pdf);
        EXPECT_EQ(int(pages.size()), Preview.Grid_Report->Page_Count());
        static const QRegularExpression footer_word(QStringLiteral("^(第|页|共|\\d+)$"));
        for (size_t p = 0; p < pages.size(); ++p) {
            int footer_words = 0;
            for (const Pdf_Word& word : pages[p].Words) {
                // Words that end above the footer are of no interest; half a point allows for
                // rounding in the positions.
                if (word.Bottom <= footer_top + 0.5)
                    continue;
                // A word reaching below the line must also begin there and look like a footer
                // word. Text that starts in the body and runs across the line fails on its top,
                // and body text wholly inside the footer area fails on its characters, unless it
                // is a bare number, which the count of six catches.
                EXPECT_TRUE(word.Top >= footer_top - 0.5 && footer_word.match(word.Text).hasMatch())
                    << "page " << p + 1 << ": \"" << word.Text.toStdString() << "\" reaches into the footer";
                ++footer_words;
            }
            // The six words are 第, n, 页, 共, m and 页.
            EXPECT_EQ(footer_words, 6) << "page " << p + 1 << ": 第 n 页 共 m 页";
            EXPECT_TRUE(pages[p].Text().contains(QStringLiteral("第%1页共%2页").arg(p + 1).arg(pages.size())));
        }
        return pages;
    }

    // Members are built in this order: App first, so that the settings already point at the
    // temporary directory when the others are made, and Context last, because it is given Project,
    // Handles and the address of Preview.
    Test_App_Dir App;
    QTemporaryDir Out;
    Rebound_Project Project;
    Report_Field_Handles Handles;
    TReport_Print_Preview Preview;
    Report_Command_Context Context{Project, Handles, &Preview, Get_Config(), {}, nullptr, {}};
};

TEST_F(Pdf_Test, Component_Report_Lists_The_Checked_Components_Under_The_Project)
{
    const QString text = Render(Template_Kind::Component, nullptr, "component.pdf");
    // <60.1 stems from the estimate 60.1f set in SetUp, and -.- from the zero deviation of the
    // fifth component.
    for (const char* expected : {"回弹法检测混凝土抗压强度报告", "滨江花园三期", "杭州市建设工程质量检测中心",
                                 "JC-2024-0158", "构件1", "构件3", "构件5", "C70", "80.2 MPa", "<60.1", "-.-"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("构件2"))) << "the unchecked component is left out";
}

TEST_F(Pdf_Test, Area_Report_Lists_The_Areas_Of_One_Component)
{
    const QString text = Render(Template_Kind::Area, Project.Get_Component(2), "area.pdf");
    for (const char* expected : {"回弹法检测混凝土抗压强度原始记录", "构件3", "张伟", "JGJ/T 294-2013", "测区值",
                                 " 46 49 52 46 49 52", "89.0 MPa", ">90.0", "<60.1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("滨江花园三期"))) << "the project fields in an area report too";
    // Only the chosen component may appear, not its neighbours in the project.
    EXPECT_FALSE(text.contains(QStringLiteral("构件1")));
}

}  // namespace

namespace {

// "备00001注，备00002注，…": 2,500 numbered pieces, 20,000 characters.
QString Long_Remark()
{
    QString text;
    // Padding to five digits gives each piece the same 8 characters and keeps one number from
    // being found inside another.
    for (int i = 1; i <= 2500; ++i)
        text += QStringLiteral("备%1注，").arg(i, 5, 10, QLatin1Char('0'));
    return text;
}

TEST_F(Pdf_Test, A_20000_Character_Remark_Runs_Over_The_Pages_Without_Loss_And_Keeps_Its_Row)
{
    // The third component is used so that a checked row comes after the long one and has to be
    // pushed on.
    R_Component& c = *Project.Get_Component(2);
    c.Bak_Info = To_Gbk(Long_Remark());
    const std::vector<Pdf_Page> pages = Pages_With_A_Clear_Footer(Render_Pdf(Template_Kind::Component, nullptr, "remark.pdf"));
    // Fatal, because pages[0] and pages.back() are used below.
    ASSERT_GT(pages.size(), 3u);
    QString all;
    for (const Pdf_Page& page : pages)
        all += page.Text();
    // The remark column alone, read line by line: the words from its left edge on (the cells
    // beside it have lines of their own, which the reading order puts between the remark's).
    double remark_left = 0;
    for (const Pdf_Word& word : pages[0].Words)
        if (word.Text.contains(QStringLiteral("备00001")))
            remark_left = word.Left;
    // Columns to the right of the remark also pass the test on the left edge; this pattern keeps
    // out words with other characters, such as names, units and points.
    static const QRegularExpression remark_word(QStringLiteral("^[备注，0-9]+$"));   // not the column's title
    QString remark;
    for (const Pdf_Page& page : pages)
        for (const Pdf_Word& word : page.Words)
            if (word.Left >= remark_left - 0.5 && remark_word.match(word.Text).hasMatch())
                remark += word.Text;
    // Each search starts where the previous piece was found, so a piece that is present but out of
    // order counts as missing too. Pieces broken at a line end are still found, as the lines were
    // joined without blanks.
    int at = 0;
    for (int i = 1; i <= 2500; ++i) {
        const QString piece = QStringLiteral("备%1注").arg(i, 5, 10, QLatin1Char('0'));
        const int found = int(remark.indexOf(piece, at));
        ASSERT_GE(found, 0) << piece.toStdString() << " is missing";
        at = found;
    }
    // The row starts with its values on the page where the remark begins; the rows after it follow.
    const QString first = pages[0].Text();
    for (const char* value : {"构件3", "80.2MPa", "1.00MPa", "79.2MPa", "<60.1", "备00001注"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(value))) << value << "\n" << first.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("构件5")));
    for (const char* label : {"检测：", "审核：", "批准：", "日期："})
        EXPECT_TRUE(pages.back().Text().contains(QString::fromUtf8(label))) << "signature lines at the end";
    // Starts at the second page: the pages that continue the table must repeat the project line
    // and the column titles.
    for (size_t p = 1; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].Text().contains(QStringLiteral("工程名称：滨江花园三期"))) << "page " << p + 1;
        EXPECT_TRUE(pages[p].Text().contains(QStringLiteral("报告编号：JC-2024-0158"))) << "page " << p + 1;
        EXPECT_TRUE(pages[p].Text().contains(QStringLiteral("强度推定值"))) << "the table header on page " << p + 1;
    }
}

TEST_F(Pdf_Test, A_3200_Character_Address_Moves_The_Header_Block_On_Without_Losing_A_Line)
{
    QString address;
    // The piece has 8 characters, so the loop stops at 399 pieces or 3192 characters, and the end
    // mark brings it to 3198.
    while (address.size() < 3190)
        address += QStringLiteral("江南大道八十八号");
    // A closing mark that occurs nowhere else: finding it shows that the last line of the address
    // was printed.
    address += QStringLiteral("地址到此为止");
    Project.Project_Address = To_Gbk(address);
    // A fixed date, since a new project carries today's, which could not be written into the list
    // below.
    Project.Report_Date = "2024-06-01";
    const std::vector<Pdf_Page> pages = Pages_With_A_Clear_Footer(Render_Pdf(Template_Kind::Component, nullptr, "address.pdf"));
    QString all;
    for (const Pdf_Page& page : pages)
        all += page.Text();
    for (const char* label : {"委托单位", "委托日期", "施工单位", "设计单位", "监理单位", "监督单位", "混凝土生产单位",
                              "检测单位地址", "电话", "传真", "邮编", "报告日期", "2024-06-01", "地址到此为止",
                              "检测依据", "JGJ/T294-2013", "仪器型号", "QM310", "仪器编号", "A1002", "测试人员",
                              "张伟", "上岗证号", "SG-0021", "构件5"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(label))) << label;
}

TEST_F(Pdf_Test, Every_Page_Of_A_Long_Area_Report_Names_The_Project_And_The_Component)
{
    R_Component& c = *Project.Get_Component(2);
    // The areas added here get no strength from the test; SetUp gave values to the first twelve
    // only.
    while (c.Areas_Number < 50)
        c.Add_Area();
    const std::vector<Pdf_Page> pages = Pages_With_A_Clear_Footer(Render_Pdf(Template_Kind::Area, &c, "area50.pdf"));
    ASSERT_GT(pages.size(), 1u);
    int rows = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        const QString text = pages[p].Text();
        EXPECT_TRUE(text.contains(QStringLiteral("工程名称：滨江花园三期"))) << "page " << p + 1;
        EXPECT_TRUE(text.contains(QStringLiteral("构件名称：构件3"))) << "page " << p + 1;
        EXPECT_TRUE(text.contains(QStringLiteral("测区混凝土强度换算值"))) << "page " << p + 1;
        // Each strength adds exactly one: "80.2 MPa" is split into two words, of which only MPa
        // counts, while >90.0, <60.1 and -.- stand alone. The header block adds the mean, minimum,
        // deviation and estimate, which makes the 4 in the total.
        for (const Pdf_Word& word : pages[p].Words)
            rows += word.Text == QStringLiteral("MPa") || word.Text == QStringLiteral(">90.0") ||
                    word.Text == QStringLiteral("<60.1") || word.Text == QStringLiteral("-.-");
    }
    EXPECT_EQ(rows, 50 + 4) << "every area on paper, once, and the four strengths of the header block";
    for (const char* label : {"检测：", "审核：", "批准：", "日期："})
        EXPECT_TRUE(pages.back().Text().contains(QString::fromUtf8(label)));
}

TEST_F(Pdf_Test, A_Component_Without_Areas_Gets_A_Page_That_Names_It_And_Says_So)
{
    R_Component& c = *Project.Get_Component(0);
    // Removing index 0 until the count is zero empties the component whatever number SetUp gave
    // it.
    while (c.Areas_Number > 0)
        c.Remove_Area(0);
    const std::vector<Pdf_Page> pages = Pages_With_A_Clear_Footer(Render_Pdf(Template_Kind::Area, &c, "no-areas.pdf"));
    // A report without rows must still give a page, and the check has to stop here if it does not,
    // as pages[0] is read next.
    ASSERT_EQ(pages.size(), 1u);
    for (const char* expected : {"构件1", "滨江花园三期", "此构件没有测区数据", "张伟"})
        EXPECT_TRUE(pages[0].Text().contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(Pdf_Test, A_Header_Taller_Than_An_A5_Page_Continues_Item_By_Item)
{
    QJsonArray items;
    for (const QString& field : Report_Field_Names())
        items.append(QJsonObject{{"label", field}, {"field", field}});
    // One pair per line in 14 pt with every field makes the header higher than the page, while the
    // table is cut down to a single column. The footer pattern must give the six words that
    // Pages_With_A_Clear_Footer counts.
    const QJsonObject definition{{"format", "corvane-report"}, {"version", 1},
                                 {"page", QJsonObject{{"paper", "A5"}}},
                                 {"header", QJsonObject{{"pairs_per_line", 1}, {"label_width_mm", 45}, {"items", items},
                                                         {"font", QJsonObject{{"size_pt", 14}}}}},
                                 {"table", QJsonObject{{"columns", QJsonArray{QJsonObject{{"field", "序号"}}}}}},
                                 {"footer", QJsonObject{{"pattern", QStringLiteral("第 {page} 页 共 {pages} 页")}}}};
    App.Write(Template_Kind::Component, "a5", QJsonDocument(definition).toJson());
    // Has to be set before rendering, because the template is loaded inside Render_Pdf by the name
    // in the settings.
    Get_Config().Component_Template = "a5";
    const std::vector<Pdf_Page> pages = Pages_With_A_Clear_Footer(Render_Pdf(Template_Kind::Component, nullptr, "a5.pdf"));
    ASSERT_GT(pages.size(), 1u);
    // A5 is 148 mm wide, 148 * 72 / 25.4 = 419.5 points, so this also shows that the paper named
    // in the template was used.
    EXPECT_NEAR(pages[0].Width, 420, 1);
    QString all;
    for (const Pdf_Page& page : pages)
        all += page.Text();
    // The labels are the field names themselves, so each must turn up on some page even where its
    // value is empty.
    for (const QString& field : Report_Field_Names())
        EXPECT_TRUE(all.contains(field)) << field.toStdString();
}

}  // namespace
