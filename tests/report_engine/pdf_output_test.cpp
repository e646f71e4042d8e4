/*
 * Prints reports to real PDF files and reads them back with pdftotext, so that the checks see what
 * a reader of the file would find and not what the engine believes it drew. Each test loads a
 * template, sets a fetch handler and prints; no test calls Produce_Records before printing, so the
 * printing itself brings the records in. Text is looked up per document or per page, and one test
 * also uses the positions of words. Painting into an image is checked separately by counting dark
 * pixels.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>
#include <set>

#include "engine_fixture.h"
#include "report/engine/report_engine.h"
#include "tests/support/host_tool.h"

namespace {

// Page 0 means the whole document. Real pages count from 1, and -f and -l are both set to the same
// number to cut out just one.
QString Pdf_Text(const QString& path, int page = 0)
{
    QStringList options;
    if (page > 0)
        options << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    // Taken as it stands: a face that shares one glyph between a radical and an ideograph would
    // put the radical's code point into the PDF's text (U+2F1F for 土), and the checks must see it.
    return Pdftotext(path, options);
}

// A component report: the project fields in the first record, one row per component.
void Fill_Components(Report_Engine& engine, int count)
{
    // The handler outlives this function, so its counter cannot be a local variable; the shared
    // pointer also keeps one count if the handler is copied. Nothing rewinds it, so a second
    // production would find no records. The engine is captured by reference and must live as long
    // as its handler.
    auto counter = std::make_shared<int>(0);
    engine.Set_Fetch_Record_Handler([&engine, count, counter](bool& end_of_data) {
        const int k = (*counter)++;
        // Returning early leaves end_of_data true, which ends the report. With count 3, k = 0, 1
        // and 2 give records and k = 3 stops.
        if (k >= count)
            return;
        auto set = [&](const char* name, const QString& value) {
            engine.Set_Field_Text(engine.FieldByName(QString::fromUtf8(name)), value);
        };
        engine.Set_Field_Integer(engine.FieldByName(QStringLiteral("序号")), k + 1);
        set("构件名称", QStringLiteral("三层楼面梁 KL-%1").arg(k + 1));
        set("强度等级", QStringLiteral("C60"));
        set("检测日期", QStringLiteral("2024-05-17"));
        set("测区数", QStringLiteral("10"));
        set("强度平均值", QStringLiteral("65.3 MPa"));
        set("强度标准差", QStringLiteral("1.27 MPa"));
        set("强度最小值", QStringLiteral("63.0 MPa"));
        set("强度推定值", QStringLiteral("63.2 MPa"));
        set("备注信息", k == 1 ? QStringLiteral("此构件的备注信息很长，需要在单元格内折行显示，不能被裁掉。结尾") : QString());
        // Later records carry no project fields, so whatever shows them on later pages has to take
        // them from the first record.
        if (k == 0) {
            set("工程名称", QStringLiteral("滨江花园二期住宅楼"));
            set("检测单位", QStringLiteral("市建设工程质量检测中心"));
            set("报告编号", QStringLiteral("HT-2024-0517"));
        }
        end_of_data = false;
    });
}

TEST(Pdf_Output, TheComponentReportCarriesItsChineseTextIntoThePdf)
{
    Report_Engine engine;
    ASSERT_TRUE(engine.LoadFromFile(Default_Template(QStringLiteral("构件"))));
    Fill_Components(engine, 3);
    const QString path = Output_Path(QStringLiteral("component.pdf"));
    ASSERT_TRUE(Print_To_Pdf(engine, path)) << qPrintable(engine.Last_Error());
    const QString text = Pdf_Text(path);
    // The last string is the end of the long remark in the second row: it is found only if the
    // wrapped cell was printed to its last line. KL-3 stands for the last of the three rows.
    for (const char* expected : {"回弹法检测混凝土抗压强度报告", "滨江花园二期住宅楼", "市建设工程质量检测中心",
                                 "强度推定值", "KL-3", "63.2 MPa", "第1页共", "结尾"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << qPrintable(text);
}

TEST(Pdf_Output, TheAreaReportListsTheReadingsAndTheComponentOnTop)
{
    Report_Engine engine;
    ASSERT_TRUE(engine.LoadFromFile(Default_Template(QStringLiteral("测区"))));
    int counter = 0;
    engine.Set_Fetch_Record_Handler([&](bool& end_of_data) {
        const int k = counter++;
        if (k >= 10)
            return;
        QString readings;
        // Sixteen readings from 41 to 56, each with a space before it. The expected text has them
        // on one line, so a cell that wrapped them would fail the test.
        for (int i = 0; i < 16; ++i)
            readings += QStringLiteral(" %1").arg(41 + i);
        engine.Set_Field_Integer(engine.FieldByName(QStringLiteral("序号")), k + 1);
        engine.Set_Field_Text(engine.FieldByName(QStringLiteral("测区值")), readings);
        engine.Set_Field_Text(engine.FieldByName(QStringLiteral("平均回弹值")), QStringLiteral("48.5"));
        // The less-than sign has to arrive as a plain character and not be taken for markup.
        engine.Set_Field_Text(engine.FieldByName(QStringLiteral("修正后强度")), QStringLiteral("<60.1"));
        if (k == 0) {
            engine.Set_Field_Text(engine.FieldByName(QStringLiteral("构件名称")), QStringLiteral("二层柱 Z-7"));
            engine.Set_Field_Text(engine.FieldByName(QStringLiteral("测试人员")), QStringLiteral("王明"));
        }
        end_of_data = false;
    });
    const QString path = Output_Path(QStringLiteral("area.pdf"));
    ASSERT_TRUE(Print_To_Pdf(engine, path)) << qPrintable(engine.Last_Error());
    const QString text = Pdf_Text(path);
    for (const char* expected : {"回弹法检测混凝土抗压强度原始记录", "二层柱 Z-7", "王明", "测区值",
                                 "41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56", "<60.1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << qPrintable(text);
}

TEST(Pdf_Output, ALongReportRepeatsTheTableHeaderOnEveryPage)
{
    Report_Engine engine;
    ASSERT_TRUE(engine.LoadFromFile(Default_Template(QStringLiteral("构件"))));
    Fill_Components(engine, 300);
    const QString path = Output_Path(QStringLiteral("long.pdf"));
    ASSERT_TRUE(Print_To_Pdf(engine, path));
    // Read after printing, because it is the printing that lays the pages out.
    const int pages = engine.Page_Count();
    ASSERT_GT(pages, 5);
    for (int page = 1; page <= pages; ++page) {
        const QString text = Pdf_Text(path, page);
        EXPECT_TRUE(text.contains(QStringLiteral("强度推定值"))) << "page " << page;
        // The spaces are taken out because the extracted text may have them around the numbers.
        // This works on a copy, since remove changes the string it is called on and the next
        // checks need the original.
        EXPECT_TRUE(QString(text).remove(QLatin1Char(' ')).contains(QStringLiteral("第%1页共%2页").arg(page).arg(pages))) << "page " << page;
        // Works in both directions: the name must be on page one and must be missing from every
        // later page.
        EXPECT_EQ(text.contains(QStringLiteral("市建设工程质量检测中心")), page == 1) << "the header block is on page one only";
        EXPECT_TRUE(text.contains(QStringLiteral("滨江花园二期住宅楼"))) << "the page header band names the project on page " << page;
    }
    EXPECT_TRUE(Pdf_Text(path, pages).contains(QStringLiteral("KL-300")));
}

TEST(Pdf_Output, RowsWithoutValuesAreLeftOutButTheHeaderStillShowsTheFirstRecord)
{
    Report_Engine engine;
    ASSERT_TRUE(engine.Load_From_Bytes(Small_Template(), QStringLiteral("t")));
    int counter = 0;
    // Record 1 stands for an unchecked component: project fields only.
    engine.Set_Fetch_Record_Handler([&](bool& end_of_data) {
        // Record 1 has only the project name, records 2 and 3 have only their number. The call
        // with k = 3 sets a 4 but also ends the data, so that value is dropped.
        const int k = counter++;
        if (k == 0)
            engine.Set_Field_Text(engine.FieldByName(QStringLiteral("工程名称")), QStringLiteral("项目甲"));
        else
            engine.Set_Field_Integer(engine.FieldByName(QStringLiteral("序号")), k + 1);
        end_of_data = k >= 3;
    });
    const QString path = Output_Path(QStringLiteral("omit.pdf"));
    ASSERT_TRUE(Print_To_Pdf(engine, path));
    // A row left out of the table is still a record and still counts.
    EXPECT_EQ(engine.Record_Count(), 3);
    const QString text = Pdf_Text(path);
    EXPECT_TRUE(text.contains(QStringLiteral("项目甲")));
    EXPECT_TRUE(text.contains(QStringLiteral("2")) && text.contains(QStringLiteral("3")));
    // Looks for a 1 alone on its line, because the page number in the footer contains a 1 as well.
    EXPECT_FALSE(text.contains(QStringLiteral("\n1\n"))) << qPrintable(text);
}

TEST(Pdf_Output, AnUnwritablePathGivesFalseAndNamesTheFile)
{
    Report_Engine engine;
    ASSERT_TRUE(engine.Load_From_Bytes(Small_Template(), QStringLiteral("t")));
    // The folder does not exist, so the file cannot be created there.
    const QString path = QStringLiteral("/nonexistent-folder/report.pdf");
    EXPECT_FALSE(Print_To_Pdf(engine, path));
    EXPECT_TRUE(engine.Last_Error().contains(path));
}

TEST(Pdf_Output, PagesPaintTheSameIntoAnImage)
{
    Report_Engine engine;
    ASSERT_TRUE(engine.LoadFromFile(Default_Template(QStringLiteral("构件"))));
    Fill_Components(engine, 3);
    // Nothing is printed in this test, so the pages have to be produced before one can be painted.
    engine.Produce_Records();
    QImage image(420, 594, QImage::Format_RGB32);
    // A new QImage has undefined contents; without the fill, leftover dark pixels could be counted
    // as drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    engine.Paint_Page(painter, 0, QRectF(image.rect()));
    painter.end();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 1000) << "the page has lines and text";
}

}   // namespace

namespace {

// The words with the top of each, in points from the top of its page, as pdftotext -bbox gives them.
std::vector<std::pair<QString, double>> Words_With_Tops(const QString& path)
{
    // The delimiter re is needed: the pattern itself contains a closing parenthesis followed by a
    // quote, which would end a plain raw string too early. Group 1 is the top, group 2 the word.
    static const QRegularExpression word(QStringLiteral(R"re(<word xMin="[^"]*" yMin="([^"]*)"[^>]*>([^<]*)</word>)re"));
    std::vector<std::pair<QString, double>> words;
    const QString html = Pdftotext(path, {QStringLiteral("-bbox")});
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        // The text goes first in the pair although it is the second group. Entities in it are not
        // decoded, so a less-than sign would still be in its escaped form.
        words.emplace_back(match.captured(2), match.captured(1).toDouble());
    }
    return words;
}

// The paper is 100 mm wide with margins of 8 on both sides, which leaves 84 mm, or 10.5 mm for
// each of eight signatures side by side. That is too little for a label and a line to write on, so
// they have to be set in several rows.
TEST(Pdf_Output, EightSignaturesOnNarrowPaperGoInRowsEachLabelWholeWithItsLine)
{
    Report_Engine engine;
    ASSERT_TRUE(engine.Load_From_Bytes(
        R"({"format": "corvane-report", "version": 1, "title": {"text": "报告"},
            "page": {"paper": {"width_mm": 100, "height_mm": 150}, "margins_mm": {"left": 8, "top": 8, "right": 8, "bottom": 8}},
            "table": {"columns": [{"field": "序号"}, {"field": "构件名称"}], "end_text": "以下空白"},
            "signatures": {"labels": ["检测人", "记录人", "复核人", "审核人", "批准人", "技术负责人", "监理", "日期"],
                           "stamp": "检测专用章"},
            "footer": {"pattern": "第 {page} 页 共 {pages} 页"}})",
        QStringLiteral("narrow")))
        << qPrintable(engine.Last_Error());
    int counter = 0;
    engine.Set_Fetch_Record_Handler([&](bool& end_of_data) {
        if (counter++ >= 3)
            return;
        // The test above has already raised the counter, so the rows are numbered 1 to 3 without
        // adding one.
        engine.Set_Field_Integer(engine.FieldByName(QStringLiteral("序号")), counter);
        end_of_data = false;
    });
    const QString path = Output_Path(QStringLiteral("narrow.pdf"));
    ASSERT_TRUE(Print_To_Pdf(engine, path)) << qPrintable(engine.Last_Error());
    std::set<double> rows;
    int labels = 0;
    for (const auto& [text, top] : Words_With_Tops(path)) {
        // The template gives its labels without a colon, so the full-width colon at the end is
        // what marks a printed one. The project name's label ends the same way but is no
        // signature.
        if (!text.endsWith(QStringLiteral("：")) || text == QStringLiteral("工程名称："))
            continue;
        ++labels;
        // Rounded to whole points, so that tiny differences between words of one line do not count
        // as separate rows.
        rows.insert(std::round(top));
    }
    EXPECT_EQ(labels, 8) << "every label whole, none wrapped inside itself";
    EXPECT_GE(rows.size(), 3u) << "in rows, each label with room for its line";
    // Only the last page is read: the end marker, the last row and the stamp must all be on it
    // together.
    const QString text = Pdf_Text(path, engine.Page_Count());
    EXPECT_TRUE(text.contains(QStringLiteral("以下空白")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n3\n"))) << "the last row with them";
    EXPECT_TRUE(text.contains(QStringLiteral("检测专用章")));
}

}  // namespace
