// The chart element of report templates: the shipped chart templates load, and a page painted by
// the engine carries the chart with its bars where the strengths put them, for the component
// whose report it is and for the batch of checked components.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <numeric>

#include "report/engine/report_engine.h"
#include "report/report_pdf.h"
#include "report/engine/report_template.h"
#include "report/report_fields.h"
#include "report/report_print_preview.h"
#include "tests/charts/chart_fixture.h"
#include "tests/support/host_tool.h"

namespace {

QString Shipped(const char* folder, const char* name)
{
    return QStringLiteral(CORVANE_SOURCE_DIR "/Report/%1/%2").arg(QString::fromUtf8(folder), QString::fromUtf8(name));
}

QImage Page_Image(const Report_Engine& engine, int page = 0)
{
    const QSizeF mm = engine.Page_Size_Mm();
    QImage image(int(mm.width() * 6), int(mm.height() * 6), QImage::Format_RGB32);   // about 150 dpi
    image.fill(Qt::white);
    QPainter painter(&image);
    engine.Paint_Page(painter, page, QRectF(0, 0, image.width(), image.height()));
    // REPORT_CHART_OUTPUT=folder keeps the pages to look at.
    static int counter = 0;
    const QString folder = qEnvironmentVariable("REPORT_CHART_OUTPUT");
    if (!folder.isEmpty())
        image.save(QStringLiteral("%1/page_%2.png").arg(folder).arg(++counter));
    return image;
}

// Rows where a red line runs across at least a third of the page: the two limit lines.
std::vector<double> Limit_Rows(const QImage& image)
{
    return Runs(0, image.height() - 1, [&](int y) {
        int red = 0;
        for (int x = 0; x < image.width(); x += 2)
            red += Near(image.pixel(x, y), Chart_Colors::Limit) ? 2 : 0;
        return red > image.width() / 3;
    });
}

// A report through the preview window's record producer and chart source, as the print and
// preview commands run it: mode 0 the area report of component, 1 the component report.
struct Chart_Report {
    Chart_Report(const Rebound_Project& project, const char* folder, int mode, R_Component* component = nullptr)
    {
        Loaded = Preview.Grid_Report->LoadFromFile(Shipped(folder, "带图表模版"));
        Bind_Report_Fields(Handles, Preview.Grid_Report);
        Preview.Set_Report_Source(&project, &Handles);
        Preview.Set_Report_Mode(mode);
        Preview.Set_Report_Component(component);
    }
    Report_Engine& Engine() { return *Preview.Grid_Report; }

    TReport_Print_Preview Preview;
    Report_Field_Handles Handles;
    bool Loaded = false;
};

// The top row of each bar from left to right, found along a row just above the chart's 60.1 line.
std::vector<int> Bar_Tops(const QImage& image, int probe_row)
{
    std::vector<int> tops;
    int last_on = -100;
    for (int x = 0; x < image.width(); ++x) {
        if (!Near(image.pixel(x, probe_row), Chart_Colors::Bar))
            continue;
        // A new bar where the colour resumes after more than a whisker cap's width (bars and the
        // test's bins stand apart by more); read its top a few columns in, clear of its edge.
        if (x - last_on > 30)
            tops.push_back(First_Row(image, x + 2, 0, probe_row, Chart_Colors::Bar).value_or(-1));
        last_on = x;
    }
    return tops;
}

TEST(Chart_Element, The_Shipped_Chart_Templates_Load_And_Use_Their_Chart)
{
    const struct {
        const char* Folder;
        Chart_Kind Kind;
    } shipped[] = {{"测区", Chart_Kind::Component}, {"构件", Chart_Kind::Batch}};
    for (const auto& item : shipped) {
        Report_Engine engine;
        ASSERT_TRUE(engine.LoadFromFile(Shipped(item.Folder, "带图表模版"))) << engine.Last_Error().toStdString();
        QFile file(Shipped(item.Folder, "带图表模版"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const Template_Result parsed = Parse_Report_Template(file.readAll(), QStringLiteral("x"));
        ASSERT_TRUE(parsed.Definition);
        EXPECT_TRUE(parsed.Definition->Uses_Chart(item.Kind));
        // The chart templates add the chart and nothing else to the defaults' fields.
        Report_Engine defaults;
        ASSERT_TRUE(defaults.LoadFromFile(Shipped(item.Folder, "默认模版")));
        EXPECT_EQ(engine.Field_Names(), defaults.Field_Names());
    }
}

// The area report of the second of two components, through the preview window's record producer
// and chart source, as the print and preview commands run it.
TEST(Chart_Element, An_Area_Report_Charts_Its_Own_Component_With_Bars_At_Their_Strengths)
{
    Rebound_Project project;
    Add_Component(project, {40, 41, 42});
    const R_Component* second = Add_Component(project, {38, 30, 46, 50, 44, 60, 48});
    Chart_Report report(project, "测区", 0, const_cast<R_Component*>(second));
    ASSERT_TRUE(report.Loaded);
    report.Engine().Produce_Records();
    const QImage image = Page_Image(report.Engine());

    const std::vector<double> limits = Limit_Rows(image);
    ASSERT_EQ(limits.size(), 2u);
    const double y90 = limits[0], y60 = limits[1];
    ASSERT_GT(y60 - y90, 100);
    // Bars in range, read back as strengths from their tops between the two limit lines.
    std::vector<float> in_range;
    for (unsigned i = 0; i < second->Area_Count(); ++i)
        if (Range_Of(second->Areas[i].Strength) == Strength_Range::Within)
            in_range.push_back(second->Areas[i].Strength);
    const std::vector<int> tops = Bar_Tops(image, int(y60) - 3);
    ASSERT_EQ(tops.size(), in_range.size());
    for (size_t i = 0; i < tops.size(); ++i) {
        const double strength = 90.0 - (tops[i] - y90) / (y60 - y90) * (90.0 - 60.1);
        EXPECT_NEAR(strength, in_range[i], 0.6) << i;
    }
    // The two out-of-range areas are markers, and the page still holds the table of all seven.
    EXPECT_EQ(report.Engine().Record_Count(), 7);
}

TEST(Chart_Element, A_Component_Report_Charts_The_Batch_Of_Checked_Components)
{
    Rebound_Project project;
    // Strengths in the bins of 60, 66, 72, 78 and 84 MPa, with empty bins between them.
    Add_Component(project, {36, 40, 40, 44});
    Add_Component(project, {50, 50, 50}, false);   // unchecked: not in the histogram
    Add_Component(project, {44, 44, 48, 52});
    Chart_Report report(project, "构件", 1);
    ASSERT_TRUE(report.Loaded);
    report.Engine().Produce_Records();
    const QImage image = Page_Image(report.Engine());

    // The bins' heights stand in the ratio of their counts.
    const Batch_Chart_Data data = Batch_Chart_Of(project);
    std::vector<int> counts;
    for (int count : data.Bins)
        if (count > 0)
            counts.push_back(count);
    ASSERT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 8);
    // Find the histogram's base: the lowest row with bar colour.
    int base = -1;
    for (int y = image.height() - 1; y >= 0 && base < 0; --y)
        for (int x = 0; x < image.width() && base < 0; x += 2)
            if (Near(image.pixel(x, y), Chart_Colors::Bar))
                base = y;
    ASSERT_GT(base, 0);
    const std::vector<int> tops = Bar_Tops(image, base - 2);
    ASSERT_EQ(tops.size(), counts.size());
    const int tallest = int(std::max_element(counts.begin(), counts.end()) - counts.begin());
    for (size_t i = 0; i < tops.size(); ++i)
        EXPECT_NEAR(double(base - tops[i]) / (base - tops[tallest]), double(counts[i]) / counts[tallest], 0.03) << i;
}

// The PDF goes through the same paint path: the chart's texts are in its text layer.
TEST(Chart_Element, The_Pdf_Carries_The_Chart)
{
    Rebound_Project project;
    R_Component* component = Add_Component(project, Bases(38, 12));
    component->Component_Name = "KL-7";
    Chart_Report report(project, "测区", 0, component);
    ASSERT_TRUE(report.Loaded);
    QTemporaryDir dir;
    const QString kept = qEnvironmentVariable("REPORT_CHART_OUTPUT");
    const QString path = (kept.isEmpty() ? dir.path() : kept) + QStringLiteral("/chart_report.pdf");
    ASSERT_TRUE(Write_Pdf(report.Engine(), std::filesystem::path(path.toStdU16String()))) << report.Engine().Last_Error().toStdString();
    const QString text = Pdftotext(path);
    for (const char* expected : {"KL-7 测区换算强度", "平均值", "推定值", "测区"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

// A chart is never split: one that does not fit under the header block starts the next page whole.
TEST(Chart_Element, A_Chart_That_Does_Not_Fit_The_Rest_Of_A_Page_Moves_Whole_To_The_Next)
{
    QByteArray items;
    for (int i = 0; i < 24; ++i)
        items += QStringLiteral(R"({"label": "项目%1", "text": "内容"}, )").arg(i).toUtf8();
    items += R"({"chart": {"kind": "component", "height_mm": 180}})";
    const QByteArray bytes = R"({"format": "corvane-report", "version": 1, "header": {"pairs_per_line": 1, "items": [)" + items +
                             R"(]}, "table": {"columns": [{"field": "序号"}]}})";
    Rebound_Project project;
    R_Component* component = Add_Component(project, Bases(38, 6));
    Report_Engine engine;
    ASSERT_TRUE(engine.Load_From_Bytes(bytes, QStringLiteral("tall chart"))) << engine.Last_Error().toStdString();
    engine.Set_Chart_Source([&](Chart_Kind) -> Chart_Data { return Component_Chart_Of(component); });
    engine.Produce_Records();
    ASSERT_EQ(engine.Page_Count(), 2);
    EXPECT_EQ(Limit_Rows(Page_Image(engine, 0)).size(), 0u);
    const QImage second = Page_Image(engine, 1);
    const std::vector<double> limits = Limit_Rows(second);
    ASSERT_EQ(limits.size(), 2u);
    EXPECT_EQ(Bar_Tops(second, int(limits[1]) - 3).size(), 6u);
}

TEST(Chart_Element, Without_A_Chart_Source_The_Chart_Says_There_Is_No_Data)
{
    Report_Engine engine;
    ASSERT_TRUE(engine.LoadFromFile(Shipped("构件", "带图表模版")));
    engine.Produce_Records();
    const QImage image = Page_Image(engine);
    EXPECT_EQ(Limit_Rows(image).size(), 0u);
    EXPECT_FALSE(Shows(image, QRectF(0, 0, image.width(), image.height()), Chart_Colors::Bar));
}

}  // namespace

namespace {

// 62.35 is held as 62.3499985: the window's offset shows 62.4, a report 62.3. A chart painted in
// a report gives the figure the report's value, the chart window the panel's.
TEST(Chart_Element, A_Chart_In_A_Report_Gives_Each_Figure_The_Value_Of_The_Reports_Table)
{
    R_Component component;
    component.Add_Area();
    component.Strength_Avg = 62.35f;
    component.Strength_E = 62.35f;
    const Component_Chart_Data in_report = Component_Chart_Of(&component, Figure_Rule::Report);
    const Component_Chart_Data in_window = Component_Chart_Of(&component, Figure_Rule::Window);
    EXPECT_EQ(in_report.Mean_Text + QStringLiteral(" MPa"), QString::fromStdString(Report_Mean_Text(component.Strength_Avg)));
    EXPECT_EQ(in_report.Estimate_Text + QStringLiteral(" MPa"), QString::fromStdString(Report_Strength_Text(component.Strength_E)));
    EXPECT_EQ(in_report.Mean_Text, QStringLiteral("62.3"));
    EXPECT_EQ(in_window.Mean_Text, QStringLiteral("62.4")) << "the chart window follows the panel";
    EXPECT_EQ(in_window.Estimate_Text, QStringLiteral("62.4"));
}

}  // namespace
