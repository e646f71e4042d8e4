// Both shipped reports rendered to PDF from a realistic project, read back with pdftotext.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "report/engine/report_engine.h"
#include "report/report_commands.h"
#include "report/report_fields.h"
#include "report/report_print_preview.h"
#include "settings/rebound_tester_config.h"
#include "tests/report/report_fixture.h"
#include "tests/support/scripted_dialogs.h"

namespace {

class Pdf_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (Template_Kind kind : {Template_Kind::Area, Template_Kind::Component}) {
            const fs::path source = Template_Folder(CORVANE_SOURCE_DIR, kind) / u8"默认模版";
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
                for (int r = 0; r < 16; ++r)
                    c.Areas[a].Readings[r] = static_cast<std::uint8_t>(44 + (a * 7 + r * 3 + i) % 9);
                c.Areas[a].Rebound_Avg = 47.0f + 0.3f * static_cast<float>(a);
                c.Areas[a].Strength = 72.0f + 1.7f * static_cast<float>(a);
            }
            c.Strength_E = 60.1f;   // just below 60.1 in single precision
        }
        Project.Get_Component(4)->Strength_Sd = 0.0f;
    }

    // Renders the report of the current settings to a PDF and returns its text.
    QString Render(Template_Kind kind, R_Component* component, const QString& name)
    {
        Scripted_Dialogs_Scope dialogs;
        if (!Load_Report_Template(Context, kind)) {
            ADD_FAILURE() << "template not loaded: " << dialogs->Messages().join(";").toStdString();
            return {};
        }
        if (kind == Template_Kind::Component) {
            Preview.Set_Report_Mode(1);
        } else {
            Preview.Set_Report_Mode(0);
            Preview.Set_Report_Component(component);
        }
        const QString pdf = Out.filePath(name);
        EXPECT_TRUE(Preview.Grid_Report->Export_Pdf(pdf)) << Preview.Grid_Report->Last_Error().toStdString();
        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        EXPECT_TRUE(text.waitForFinished(30000));
        // As it stands: the PDF's text must carry the characters drawn, not radicals sharing a glyph.
        return QString::fromUtf8(text.readAllStandardOutput());
    }

    Test_App_Dir App;
    QTemporaryDir Out;
    Rebound_Project Project;
    Report_Field_Handles Handles;
    TReport_Print_Preview Preview;
    Report_Command_Context Context{Project, Handles, &Preview, Get_Config(), {}, nullptr};
};

TEST_F(Pdf_Test, Component_Report_Lists_The_Checked_Components_Under_The_Project)
{
    const QString text = Render(Template_Kind::Component, nullptr, "component.pdf");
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
    EXPECT_FALSE(text.contains(QStringLiteral("滨江花园三期"))) << "no project fields in an area report";
    EXPECT_FALSE(text.contains(QStringLiteral("构件1")));
    if (qEnvironmentVariableIsSet("CORVANE_KEEP_PDF")) {
        const QString keep = qEnvironmentVariable("CORVANE_KEEP_PDF");
        QFile::copy(Out.filePath("area.pdf"), keep + "/area.pdf");
        Render(Template_Kind::Component, nullptr, "component.pdf");
        QFile::copy(Out.filePath("component.pdf"), keep + "/component.pdf");
    }
}

}  // namespace
