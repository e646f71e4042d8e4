// Cancelling from a handler of the engine's progress signals: production ends without records or
// pages, a PDF being written is removed, and the next run starts afresh.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "engine_fixture.h"
#include "report/engine/report_engine.h"

namespace {

// The fetch handler holds no state of its own: it reads Records and Fetched on each call, so a
// test may change either one just before it starts a run.
class Cancel_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Engine.Load_From_Bytes(Small_Template(), QStringLiteral("t")));
        Engine.Set_Fetch_Record_Handler([this](bool& end_of_data) {
            Engine.Set_Field_Integer(Engine.FieldByName(QStringLiteral("序号")), ++Fetched);
            // With Records at 1000, call 1001 raises the flag and the record of that call is
            // dropped, which leaves exactly 1000.
            end_of_data = Fetched > Records;
        });
    }
    // Only rewinds the handler's counter. Without it the next run would carry on from the number
    // at which the cancelled one stopped and come out short.
    void Produce_Again() { Fetched = 0; }

    Report_Engine Engine;
    int Records = 1000;
    int Fetched = 0;
};

TEST_F(Cancel_Test, Cancelling_While_Records_Are_Produced_Leaves_No_Records_And_No_Pages)
{
    std::vector<int> posted;
    QObject::connect(&Engine, &Report_Engine::Records_Progress, [&](int count) {
        posted.push_back(count);
        // Lets the signal at 256 pass and cancels on the next one; an entry after 512 in posted
        // would mean that fetching had gone on.
        if (count >= 512)
            Engine.Cancel();
    });
    EXPECT_EQ(Engine.Produce_Records(), 0);
    EXPECT_EQ(posted, (std::vector<int>{256, 512})) << "production stops at the cancel";
    EXPECT_TRUE(Engine.Was_Cancelled());
    EXPECT_EQ(Engine.Record_Count(), 0);
    EXPECT_EQ(Engine.Page_Count(), 0);
    EXPECT_FALSE(Engine.Has_Produced());

    QTemporaryDir dir;
    Produce_Again();
    // The cancelling handler is still connected, so a production started by the printing is
    // cancelled at 512 as well.
    EXPECT_FALSE(Print_To_Pdf(Engine, dir.filePath(QStringLiteral("r.pdf"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("r.pdf")))) << "no PDF is begun";
}

TEST_F(Cancel_Test, Cancelling_While_The_Pages_Are_Laid_Out_Leaves_No_Pages)
{
    std::vector<std::pair<int, int>> measured;
    QObject::connect(&Engine, &Report_Engine::Layout_Progress, [&](int rows, int total) {
        measured.emplace_back(rows, total);
        Engine.Cancel();
    });
    EXPECT_EQ(Engine.Produce_Records(), 0);
    EXPECT_EQ(measured, (std::vector<std::pair<int, int>>{{256, Records}}));
    EXPECT_EQ(Engine.Record_Count(), 0);
    EXPECT_EQ(Engine.Page_Count(), 0);
}

TEST_F(Cancel_Test, The_Next_Production_Runs_To_Its_End)
{
    // The connection is kept so that it can be cut before the second run, which would otherwise be
    // cancelled at its first signal too.
    auto cancel = QObject::connect(&Engine, &Report_Engine::Records_Progress, [&](int) { Engine.Cancel(); });
    Engine.Produce_Records();
    QObject::disconnect(cancel);
    Produce_Again();
    EXPECT_EQ(Engine.Produce_Records(), Records);
    EXPECT_FALSE(Engine.Was_Cancelled());
    EXPECT_GT(Engine.Page_Count(), 1);
}

TEST_F(Cancel_Test, Cancelling_While_A_Pdf_Is_Written_Keeps_The_Old_File_As_It_Was)
{
    // Enough rows for more than two pages, so that the cancel at page 2 falls before the end.
    Records = 300;
    QTemporaryDir dir;
    const QString path = Write_File(dir, QStringLiteral("r.pdf"), "the report printed yesterday");
    std::vector<std::pair<int, int>> painted;
    QObject::connect(&Engine, &Report_Engine::Pages_Progress, [&](int done, int total) {
        painted.emplace_back(done, total);
        if (done == 2)
            Engine.Cancel();
    });
    EXPECT_FALSE(Print_To_Pdf(Engine, path));
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_GT(painted[0].second, 2) << "the total is every page";
    EXPECT_TRUE(Engine.Was_Cancelled());
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly)) << "the file that was there stays";
    EXPECT_EQ(old.readAll(), QByteArray("the report printed yesterday"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("r.pdf")}) << "no temporary is left";
    // Unlike a cancel during production, one during output leaves the records in the engine.
    EXPECT_EQ(Engine.Record_Count(), Records) << "the records stay for another output";
}

}   // namespace
