// The template guide (docs/template-format.md) against the program: its field table names exactly
// the forty fields, and its complete examples load as they stand.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "report/engine/report_engine.h"
#include "report/report_fields.h"
#include "report/report_print_preview.h"

namespace {

QString Guide()
{
    QFile file(QStringLiteral(CORVANE_SOURCE_DIR "/docs/template-format.md"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

TEST(Template_Guide, Its_Field_Table_Names_The_Forty_Fields_In_Order)
{
    QStringList names;
    static const QRegularExpression row(QStringLiteral(R"(^\| (\d+) \| ([^ |]+) \|)"), QRegularExpression::MultilineOption);
    for (auto it = row.globalMatch(Guide()); it.hasNext();)
        names << it.next().captured(2);
    EXPECT_EQ(names, Report_Field_Names());
}

TEST(Template_Guide, Its_Complete_Examples_Load_With_The_Programs_Fields)
{
    static const QRegularExpression block(QStringLiteral("```json\n(.*?)```"), QRegularExpression::DotMatchesEverythingOption);
    TReport_Print_Preview preview;   // its engine knows the program's field names
    int examples = 0;
    for (auto it = block.globalMatch(Guide()); it.hasNext(); ++examples) {
        const QByteArray json = it.next().captured(1).toUtf8();
        EXPECT_TRUE(preview.Grid_Report->Load_From_Bytes(json, QStringLiteral("example %1").arg(examples + 1)))
            << preview.Grid_Report->Last_Error().toStdString();
    }
    EXPECT_EQ(examples, 2);
}

}  // namespace
