/*
 * Pins down the agreement between the engine and the handler that feeds it records. For each
 * record the engine calls the handler with end_of_data already true; the handler sets fields and
 * must clear the flag for the record to be kept. The call that leaves it true ends the run and
 * loses whatever it set. The tests count calls and read the values back with Record_Value, since
 * the engine does not rewind the producer's own counter.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "report/engine/report_engine.h"

namespace {

class Fetch_Protocol : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Engine.Load_From_Bytes(Small_Template(), QStringLiteral("t"))); }
    Report_Field* Field(const char* name) { return Engine.FieldByName(QString::fromUtf8(name)); }
    Report_Engine Engine;
};

TEST_F(Fetch_Protocol, EachCallGetsAFreshRecordAndTheLastCallsRecordIsDropped)
{
    std::vector<bool> seen_on_entry;
    int calls = 0;
    Engine.Set_Fetch_Record_Handler([&](bool& end_of_data) {
        seen_on_entry.push_back(end_of_data);
        ++calls;
        // Every call sets a value; the last call's must not appear.
        Engine.Set_Field_Integer(Field("序号"), calls);
        // Set in the first record only, so that a value carried over into the second would show.
        if (calls == 1)
            Engine.Set_Field_Text(Field("构件名称"), QStringLiteral("梁1"));
        // Calls 1 to 3 give false and keep their records; call 4 gives true, hence four calls for
        // three records.
        end_of_data = calls > 3;
    });
    EXPECT_EQ(Engine.Produce_Records(), 3);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(seen_on_entry, std::vector<bool>(4, true)) << "end_of_data starts true on every call";
    EXPECT_EQ(Engine.Record_Value(0, QStringLiteral("构件名称")), QStringLiteral("梁1"));
    EXPECT_EQ(Engine.Record_Value(1, QStringLiteral("构件名称")), QString()) << "values belong to their own record";
    EXPECT_EQ(Engine.Record_Value(2, QStringLiteral("序号")), QStringLiteral("3"));
    // Index 3 is past the last record. The 4 set by the final call must not turn up here.
    EXPECT_EQ(Engine.Record_Value(3, QStringLiteral("序号")), QString());
}

TEST_F(Fetch_Protocol, AHandlerThatLeavesEndOfDataUntouchedEndsTheReportAtOnce)
{
    int calls = 0;
    Engine.Set_Fetch_Record_Handler([&](bool&) { ++calls; });
    EXPECT_EQ(Engine.Produce_Records(), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Engine.Page_Count(), 1) << "an empty report is one page with its headers";
}

TEST_F(Fetch_Protocol, SettingAFieldOutsideAFetchOrThroughANullHandleIsIgnored)
{
    Engine.Set_Field_Text(Field("构件名称"), QStringLiteral("stray"));
    Engine.Set_Field_Text(nullptr, QStringLiteral("x"));
    int calls = 0;
    Engine.Set_Fetch_Record_Handler([&](bool& end_of_data) {
        Engine.Set_Field_Integer(nullptr, 1);
        // The first call compares 1 > 1 and keeps a record without values; the second ends the
        // run.
        end_of_data = ++calls > 1;
    });
    EXPECT_EQ(Engine.Produce_Records(), 1);
    EXPECT_EQ(Engine.Record_Value(0, QStringLiteral("构件名称")), QString());
}

TEST_F(Fetch_Protocol, EachProductionRunsTheHandlerAnew)
{
    int counter = 0;
    Engine.Set_Fetch_Record_Handler([&](bool& end_of_data) {
        // The first run uses k = 0, 1 and 2, the last of which leaves the flag true. The second
        // run then starts at k = 3 and ends on its only call.
        const int k = counter++;
        if (k < 2) {
            Engine.Set_Field_Integer(Field("序号"), k + 1);
            end_of_data = false;
        }
    });
    EXPECT_EQ(Engine.Produce_Records(), 2);
    EXPECT_EQ(Engine.Produce_Records(), 0) << "the producer's counter is at its end";
    counter = 0;
    EXPECT_EQ(Engine.Produce_Records(), 2);
}

}   // namespace
