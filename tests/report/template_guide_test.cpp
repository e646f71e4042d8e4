// The template guide (docs/template-format.md) against the program: its field table names exactly
// the forty fields, and its complete examples load as they stand; the messages name where it lies,
// installed or in the source tree.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "report/engine/report_engine.h"
#include "report/engine/template_guide.h"
#include "report/report_fields.h"
#include "report/report_print_preview.h"

namespace {

// Reads the template guide from the source tree and holds it against the report engine. Guide()
// supplies the text; two tests cut the field table and the JSON examples out of it with regular
// expressions and compare them with Report_Field_Names() and the engine's loader. The other two
// check which path Template_Guide_Path gives for a program folder, and that a load error quotes
// that path. If the guide cannot be opened, Guide() records a failure and returns empty text, so
// the comparisons fail as well.
QString Guide()
{
    QFile file(QStringLiteral(CORVANE_SOURCE_DIR "/docs/template-format.md"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

TEST(Template_Guide, Its_Field_Table_Names_The_Forty_Fields_In_Order)
{
    QStringList names;
    // Wants digits in the first cell, which passes over the heading and the separator line; the
    // multiline option lets ^ match at every line start.
    static const QRegularExpression row(QStringLiteral(R"(^\| (\d+) \| ([^ |]+) \|)"), QRegularExpression::MultilineOption);
    for (auto it = row.globalMatch(Guide()); it.hasNext();)
        names << it.next().captured(2);
    // Compares whole lists, so a missing, extra or misplaced name fails; the numbers in the first
    // column are not compared.
    EXPECT_EQ(names, Report_Field_Names());
}

TEST(Template_Guide, Its_Complete_Examples_Load_With_The_Programs_Fields)
{
    // The lazy .*? stops at the nearest closing fence; a greedy one would run from the first
    // example to the last fence. The dot has to match line breaks, as the examples span lines.
    static const QRegularExpression block(QStringLiteral("```json\n(.*?)```"), QRegularExpression::DotMatchesEverythingOption);
    TReport_Print_Preview preview;   // its engine knows the program's field names
    int examples = 0;
    for (auto it = block.globalMatch(Guide()); it.hasNext(); ++examples) {
        const QByteArray json = it.next().captured(1).toUtf8();
        EXPECT_TRUE(preview.Grid_Report->Load_From_Bytes(json, QStringLiteral("example %1").arg(examples + 1)))
            << preview.Grid_Report->Last_Error().toStdString();
    }
    // Fixes the count, because a pattern that found no block would otherwise let the test pass
    // without loading anything.
    EXPECT_EQ(examples, 2);
}

TEST(Template_Guide, Lies_Beside_An_Installed_Program_Else_In_The_Source_Tree)
{
    // Canonical paths, so that ".." parts or symbolic links in either spelling make no difference.
    EXPECT_EQ(QFileInfo(Template_Guide_Path(QCoreApplication::applicationDirPath())).canonicalFilePath(),
              QFileInfo(QStringLiteral(CORVANE_SOURCE_DIR "/docs/template-format.md")).canonicalFilePath())
        << "run from the build folder: the source tree's guide";

    QTemporaryDir prefix;
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    const QString windows_folder = prefix.filePath(QStringLiteral("docs/template-format.md"));
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("docs")));
    QFile beside(windows_folder);
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    // Here the program folder is the prefix itself, with docs directly inside it. The files made
    // in this test are empty: the search goes by existence.
    EXPECT_EQ(Template_Guide_Path(prefix.path()), windows_folder) << "the Windows program's folder";

    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("share/doc/corvane")));
    const QString installed = prefix.filePath(QStringLiteral("share/doc/corvane/template-format.md"));
    QFile guide(installed);
    ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
    guide.close();
    // From bin the guide is found in the share folder next to it, although docs also exists in the
    // prefix by now.
    EXPECT_EQ(Template_Guide_Path(bin), installed);
}

TEST(Template_Guide, An_Unknown_Field_Names_The_Guide_By_Its_Full_Path)
{
    TReport_Print_Preview preview;   // its engine knows the program's field names
    Report_Engine& engine = *preview.Grid_Report;
    // 施工员 is not among the program's fields, so loading has to fail; ASSERT, since without a
    // failure there is no error text to look at.
    ASSERT_FALSE(engine.Load_From_Bytes(R"({"format": "corvane-report", "version": 1,
                                            "table": {"columns": [{"field": "施工员"}]}})",
                                        QStringLiteral("t")));
    EXPECT_TRUE(engine.Last_Error().contains(QStringLiteral("（字段名见 %1）").arg(Template_Guide_Path())))
        << engine.Last_Error().toStdString();
    EXPECT_TRUE(QFile::exists(Template_Guide_Path()));
}

}  // namespace
