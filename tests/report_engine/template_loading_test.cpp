/*
 * Checks loading of templates and the field handles that come out of it. A table of faulty files
 * makes sure that each is refused with an error giving the path and the spot of the fault. The
 * other tests cover what outlives a load: a failed one leaves the earlier template and its handles
 * in force, while a successful one may drop names, whose handles then do nothing. Handles come
 * from FieldByName, which knows only names the current template refers to.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "report/engine/report_engine.h"
#include "tests/support/param_text.h"

namespace {

// The contents are raw bytes and not a QString, so that a case can hold text that is not valid
// UTF-8.
struct Broken_Case {
    const char* Reason;
    QByteArray Bytes;
    const char* Message;   // a part the error must contain, besides the file's path
};

// Lets GoogleTest print the reason on a failure instead of the bytes of the struct.
void PrintTo(const Broken_Case& c, std::ostream* os) { *os << c.Reason; }

class Broken_Template : public ::testing::TestWithParam<Broken_Case> {};

TEST_P(Broken_Template, IsRefusedWithAMessageNamingTheFile)
{
    const Broken_Case& c = GetParam();
    QTemporaryDir dir;
    // The case goes through a real file, because the error has to contain the path that was
    // loaded.
    const QString path = Write_File(dir, QStringLiteral("模版"), c.Bytes);
    Report_Engine engine;
    EXPECT_FALSE(engine.LoadFromFile(path)) << c.Reason;
    // The engine is new, so no earlier template can be standing in for the refused one.
    EXPECT_FALSE(engine.Has_Template());
    EXPECT_TRUE(engine.Last_Error().contains(path)) << qPrintable(engine.Last_Error());
    EXPECT_TRUE(engine.Last_Error().contains(QString::fromUtf8(c.Message))) << c.Reason << ": " << qPrintable(engine.Last_Error());
}

// Lines and columns count from 1, and a missing sign is reported just after the text before it. In
// the second case the closing quote of the name is in column 11, so the colon is missed at 12.
// With the Chinese title the value ends in column 11 and the fault is at 12; counted in bytes it
// would be 20, as each of the four characters takes three. The reasons become test names and so
// must all differ.
INSTANTIATE_TEST_SUITE_P(Cases, Broken_Template, ::testing::Values(
    Broken_Case{"empty file", "", "文件是空的"},
    Broken_Case{"a missing colon, where it belongs", "{\n  \"format\": \"corvane-report\",\n  \"version\" 1\n}", "第 3 行第 12 列：JSON 语法错误（成员名后缺少冒号"},
    Broken_Case{"a missing comma, at the end of its line, not at the next", "{\n  \"format\": \"corvane-report\"\n  \"version\": 1\n}", "第 2 行第 29 列：JSON 语法错误（对象没有结束，缺少逗号或 \"}\"）"},
    Broken_Case{"a missing comma between two array items, after the first", "{\n  \"a\": [\n    {\"x\": 1}\n    {\"y\": 2}\n  ]\n}", "第 3 行第 13 列：JSON 语法错误（缺少逗号 \",\"）"},
    Broken_Case{"a missing comma before an object with blanks inside, after the item before", "{\"a\": [\n  {\"x\": 1}\n  { \"y\": 2}]}", "第 2 行第 11 列：JSON 语法错误（缺少逗号"},
    Broken_Case{"a missing comma between two numbers, after the first", "{\"a\": [1\n 2]}", "第 1 行第 9 列"},
    Broken_Case{"a bad value, at its first character", "{\"format\":\n    tru}", "第 2 行第 5 列：JSON 语法错误（不是合法的值）"},
    Broken_Case{"too deep, in Chinese", QByteArray(2000, '[') , "嵌套层次太深"},
    Broken_Case{"column counted in characters, not bytes", "{\"标题\": \"报告\" x}", "第 1 行第 12 列"},
    Broken_Case{"cut off in the middle", Small_Template().left(120), "JSON 语法错误"},
    Broken_Case{"an array at the top", "[1, 2, 3]", "顶层应为 JSON 对象"},
    Broken_Case{"some other JSON file", R"({"name": "x", "version": 1})", "这不是 Corvane 报表模版"},
    Broken_Case{"a newer version", R"({"format": "corvane-report", "version": 2, "table": {}})", "不支持的模版版本 2"},
    Broken_Case{"no detail table", R"({"format": "corvane-report", "version": 1})", "缺少 \"table\""},
    Broken_Case{"a table without columns", Small_Template(""), "至少要有一列"},
    Broken_Case{"a column without a field", Small_Template(R"({"title": "序号"})"), "\"table.columns[0].field\" 不能为空"},
    Broken_Case{"a width given as text", Small_Template(R"({"field": "a", "width_mm": "20"})"), "\"table.columns[0].width_mm\" 应为数值"},
    Broken_Case{"a negative width", Small_Template(R"({"field": "a", "width_mm": -3})"), "超出范围"},
    Broken_Case{"a misspelt member", Small_Template(R"({"field": "a", "widht_mm": 20})"), "未知的成员 \"table.columns[0].widht_mm\""},
    Broken_Case{"an unknown alignment", Small_Template(R"({"field": "a", "align": "middle"})"), "\"table.columns[0].align\""},
    Broken_Case{"an unknown paper", Small_Template(R"({"field": "a"})", "", R"( "page": {"paper": "A9"},)"), "未知的纸张 \"A9\""},
    Broken_Case{"margins wider than the paper", Small_Template(R"({"field": "a"})", "", R"( "page": {"margins_mm": {"left": 150, "right": 150}},)"), "页边距过大"},
    Broken_Case{"a header item that is not an object", Small_Template(R"({"field": "a"})", "3"), "\"header.items[0]\" 应为对象"},
    Broken_Case{"a font size of zero", Small_Template(R"({"field": "a"})", "", R"( "font": {"size_pt": 0},)"), "\"font.size_pt\""},
    Broken_Case{"a chart of an unknown kind", Small_Template(R"({"field": "a"})", R"({"chart": {"kind": "pie"}})"), "\"header.items[0].chart.kind\" 应为 \"component\" 或 \"batch\""},
    Broken_Case{"a chart with a label", Small_Template(R"({"field": "a"})", R"({"label": "图", "chart": {"kind": "batch"}})"), "是图表，不能再有 label"},
    Broken_Case{"a chart lower than 20 mm", Small_Template(R"({"field": "a"})", R"({"chart": {"kind": "batch", "height_mm": 5}})"), "\"header.items[0].chart.height_mm\" 的值 5 超出范围"},
    Broken_Case{"a misspelt chart member", Small_Template(R"({"field": "a"})", R"({"chart": {"kind": "batch", "heigth_mm": 50}})"), "未知的成员 \"header.items[0].chart.heigth_mm\""},
    Broken_Case{"bytes that are not UTF-8", QByteArray("{\"format\": \"\xff\xfe\"}"), "JSON 语法错误"}),
    [](const auto& info) { return Param_Name(info.param.Reason); });

TEST(Template_Loading, AMissingFileOrAFolderIsNotATemplate)
{
    QTemporaryDir dir;
    Report_Engine engine;
    // A path to nothing and a path to a folder must give the same message.
    for (const QString& path : {dir.filePath(QStringLiteral("没有")), dir.path()}) {
        EXPECT_FALSE(engine.LoadFromFile(path));
        EXPECT_TRUE(engine.Last_Error().contains(path));
        EXPECT_TRUE(engine.Last_Error().contains(QStringLiteral("文件不存在")));
    }
}

TEST(Template_Loading, AFailedLoadKeepsThePreviousDefinitionAndItsHandles)
{
    QTemporaryDir dir;
    Report_Engine engine;
    ASSERT_TRUE(engine.LoadFromFile(Write_File(dir, QStringLiteral("good"), Small_Template())));
    // Taken after the good load and compared below as a pointer: the failed load must not even
    // rebuild the fields, since callers may be holding on to them.
    Report_Field* name = engine.FieldByName(QStringLiteral("构件名称"));
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(engine.LoadFromFile(Write_File(dir, QStringLiteral("bad"), "{broken")));
    EXPECT_TRUE(engine.Has_Template());
    EXPECT_EQ(engine.FieldByName(QStringLiteral("构件名称")), name);
    // The path, too, stays that of the last template that loaded, not of the last one tried.
    EXPECT_TRUE(engine.Template_Path().endsWith(QStringLiteral("good")));
}

TEST(Field_Lookup, FindsEveryReferencedNameAndNothingElse)
{
    Report_Engine engine;
    EXPECT_EQ(engine.FieldByName(QStringLiteral("序号")), nullptr) << "no template loaded";
    ASSERT_TRUE(engine.Load_From_Bytes(Small_Template(), QStringLiteral("t")));
    // The first two names come from the table columns, the third from the header item.
    for (const char* present : {"序号", "构件名称", "工程名称"})
        EXPECT_NE(engine.FieldByName(QString::fromUtf8(present)), nullptr) << present;
    // A name the template does not use, the empty name, and the first character of a real one,
    // which shows that a name has to match in full.
    for (const char* absent : {"检测环境", "", "序"})
        EXPECT_EQ(engine.FieldByName(QString::fromUtf8(absent)), nullptr) << absent;
}

TEST(Field_Lookup, AHandleOfANameTheNextTemplateLacksTurnsInertNotDangling)
{
    Report_Engine engine;
    ASSERT_TRUE(engine.Load_From_Bytes(Small_Template(), QStringLiteral("first")));
    Report_Field* project = engine.FieldByName(QStringLiteral("工程名称"));
    // The second template has one column and no header items, so nothing in it refers to the
    // project name any more.
    ASSERT_TRUE(engine.Load_From_Bytes(Small_Template(R"({"field": "序号"})", ""), QStringLiteral("second")));
    EXPECT_EQ(engine.FieldByName(QStringLiteral("工程名称")), nullptr);
    int calls = 0;
    engine.Set_Fetch_Record_Handler([&](bool& end_of_data) {
        // The lookup now gives null for this name, but the old pointer may still be passed in; the
        // value is simply not stored.
        engine.Set_Field_Text(project, QStringLiteral("ignored"));
        engine.Set_Field_Integer(engine.FieldByName(QStringLiteral("序号")), 7);
        // The first call compares 1 > 1 and keeps its record, the second ends the run.
        end_of_data = ++calls > 1;
    });
    EXPECT_EQ(engine.Produce_Records(), 1);
    EXPECT_EQ(engine.Record_Value(0, QStringLiteral("序号")), QStringLiteral("7"));
}

TEST(Field_Lookup, BothDefaultTemplatesLoadAndReferenceTheirFields)
{
    Report_Engine engine;
    ASSERT_TRUE(engine.LoadFromFile(Default_Template(QStringLiteral("构件")))) << qPrintable(engine.Last_Error());
    for (const char* name : {"工程名称", "报告编号", "序号", "强度推定值", "备注信息"})
        EXPECT_NE(engine.FieldByName(QString::fromUtf8(name)), nullptr) << name;
    // The same engine is used again, so this load also replaces a template that is already in
    // place.
    ASSERT_TRUE(engine.LoadFromFile(Default_Template(QStringLiteral("测区")))) << qPrintable(engine.Last_Error());
    for (const char* name : {"工程名称", "构件名称", "上岗证号", "测区值", "平均回弹值", "修正后强度"})
        EXPECT_NE(engine.FieldByName(QString::fromUtf8(name)), nullptr) << name;
    // Asked after the second load, so it says something about that template only.
    EXPECT_EQ(engine.FieldByName(QStringLiteral("工程地址")), nullptr);
}

}   // namespace
