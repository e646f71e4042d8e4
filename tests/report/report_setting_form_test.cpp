// The report settings dialog: preparing the template lists at start-up and confirming it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "report/report_setting_form.h"
#include "settings/rebound_tester_config.h"
#include "tests/report/report_fixture.h"
#include "tests/support/scripted_dialogs.h"

namespace {

// Prepares and confirms the settings form against template folders in a scratch application
// folder, then compares the lists, the messages shown, the live settings and the saved file.
// Prepare_Report_Settings fills one list per template kind, selects the stored name or else the
// first file, and saves the outcome; the button stores what is selected and closes the form. A
// test therefore adds files and sets Config first, prepares the form, and reads the result from
// Config and from Saved(), which loads the file afresh. Template names are GBK bytes in the
// settings and QString in the lists, so expected names with Chinese characters go through Gbk().
const QString Take_First = QStringLiteral("选用默认的第一个模版。");
const QString None_Found = QStringLiteral("没有发现测区模版文件文件");

QStringList Entries(const QComboBox* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

class Setting_Form_Test : public ::testing::Test {
protected:
    // The settings as a second object reads them back from the file.
    Rebound_Tester_Config Saved() const
    {
        Rebound_Tester_Config saved;
        saved.Set_App_Dir(App.Path());
        // Marks both names before loading: if the file were not read, a test that expects an empty
        // name would otherwise pass on the default value.
        saved.Area_Template = saved.Component_Template = "unread";
        saved.Load();
        return saved;
    }
    // The form lists templates by file name, so "{}" is enough as content.
    void Add(Template_Kind kind, const char* name) const { App.Write(kind, name, "{}"); }

    Test_App_Dir App;
    Scripted_Dialogs_Scope Dialogs;
    TReport_Setting_Form Form;
    // The shared settings object that the form works on, not a copy, so values set here reach the
    // form and its changes show up here.
    Rebound_Tester_Config& Config = Get_Config();
};

TEST_F(Setting_Form_Test, First_Run_With_Other_Names_Takes_The_First_Files_And_Saves)
{
    Add(Template_Kind::Area, "b 测区.json");
    // Added after "b" but listed before it: the list is sorted, and "the first file" means the
    // first in that order. The hidden file and the folder are left out.
    Add(Template_Kind::Area, "a 测区.json");
    Add(Template_Kind::Area, ".hidden");
    fs::create_directories(App.Folder(Template_Kind::Area) / "sub");
    Add(Template_Kind::Component, "构件汇总.json");

    EXPECT_TRUE(Form.Prepare_Report_Settings());
    // One message for each kind, as neither stored name has a file.
    EXPECT_EQ(Dialogs->Messages(), (QStringList{Take_First, Take_First}));
    EXPECT_EQ(Entries(Form.Area_Template_Cb), (QStringList{"a 测区.json", "b 测区.json"}));
    EXPECT_EQ(Config.Area_Template, Gbk("a 测区.json"));
    EXPECT_EQ(Config.Component_Template, Gbk("构件汇总.json"));
    // Saved by the preparation itself; nothing has been confirmed yet.
    const Rebound_Tester_Config saved = Saved();
    EXPECT_EQ(saved.Area_Template, Gbk("a 测区.json"));
    EXPECT_EQ(saved.Component_Template, Gbk("构件汇总.json"));
    EXPECT_EQ(Form.Default_Print_Template_Cb->currentIndex(), 0);
}

TEST_F(Setting_Form_Test, Stored_Names_Select_Their_Files_Byte_For_Byte)
{
    Add(Template_Kind::Area, "a.json");
    Add(Template_Kind::Area, "b.json");
    Add(Template_Kind::Component, "默认模版");
    // A name that merely begins with the stored one must not be selected in its place.
    Add(Template_Kind::Component, "默认模版2");
    Config.Area_Template = "b.json";
    Config.Default_Print_Template = 1;
    Form.Prepare_Report_Settings();
    EXPECT_TRUE(Dialogs->Messages().isEmpty());
    EXPECT_EQ(Form.Area_Template_Cb->currentText(), "b.json");
    EXPECT_EQ(Form.Component_Template_Cb->currentText(), QStringLiteral("默认模版"));
    EXPECT_EQ(Config.Area_Template, "b.json");
    EXPECT_EQ(Config.Component_Template, Gbk("默认模版"));
    EXPECT_EQ(Form.Default_Print_Template_Cb->currentIndex(), 1);

    // Letter case counts: "B.json" is not "b.json".
    Dialogs->Shown.clear();
    Config.Area_Template = "B.json";
    Form.Prepare_Report_Settings();
    // One message, for the area list; the component name still matches its file. The choice falls
    // back to the first entry, "a.json".
    EXPECT_EQ(Dialogs->Messages(), QStringList{Take_First});
    EXPECT_EQ(Config.Area_Template, "a.json");
}

TEST_F(Setting_Form_Test, Empty_Or_Missing_Folders_Leave_The_Lists_As_They_Were)
{
    App.Make_Folder(Template_Kind::Area);   // empty; the component folder does not exist
    Form.Prepare_Report_Settings();
    EXPECT_EQ(Dialogs->Messages(), (QStringList{None_Found, None_Found}));
    EXPECT_EQ(Form.Area_Template_Cb->count(), 0);
    EXPECT_EQ(Config.Area_Template, "");
    // With no entry to select, the stored name becomes empty, and this too is written to the file.
    EXPECT_EQ(Saved().Component_Template, "");

    // A second preparation after the files went away keeps the earlier entries and choice.
    Add(Template_Kind::Area, "a.json");
    Add(Template_Kind::Area, "b.json");
    Config.Area_Template = "b.json";
    Form.Prepare_Report_Settings();
    fs::remove_all(App.Folder(Template_Kind::Area));
    Dialogs->Shown.clear();
    Form.Prepare_Report_Settings();
    EXPECT_EQ(Dialogs->Messages(), (QStringList{None_Found, None_Found}));
    // A folder without files leaves the list alone instead of clearing it, so the selected
    // "b.json" survives as the setting.
    EXPECT_EQ(Entries(Form.Area_Template_Cb), (QStringList{"a.json", "b.json"}));
    EXPECT_EQ(Config.Area_Template, "b.json");
}

TEST_F(Setting_Form_Test, Confirming_Stores_The_Choices_And_Closes)
{
    Add(Template_Kind::Area, "a.json");
    Add(Template_Kind::Area, "b.json");
    Add(Template_Kind::Component, "c.json");
    Config.Default_Print_Template = 5;
    Config.Page_Header = Gbk("检测报告");
    Config.Page_Footer = "\xFF\x01";   // not valid GBK: carried through untouched
    Form.Prepare_Report_Settings();
    EXPECT_EQ(Form.Default_Print_Template_Cb->currentIndex(), -1) << "5 has no entry";
    EXPECT_FALSE(Form.Page_Header_Txt->isVisible() || Form.Page_Header_Txt->isEnabled());

    Form.Area_Template_Cb->setCurrentIndex(1);
    // Shown first, so that isVisible() being false after the click proves that the click closed
    // the form.
    Form.show();
    Form.sButton2->click();
    EXPECT_FALSE(Form.isVisible());
    const Rebound_Tester_Config saved = Saved();
    EXPECT_EQ(saved.Area_Template, "b.json");
    EXPECT_EQ(saved.Component_Template, "c.json");
    // The list's index is stored as it is, so "nothing selected" replaces the 5 with -1.
    EXPECT_EQ(saved.Default_Print_Template, -1);
    EXPECT_EQ(saved.Page_Header, Gbk("检测报告"));
    EXPECT_EQ(saved.Page_Footer, "\xFF\x01");

    Form.Default_Print_Template_Cb->setCurrentIndex(0);
    // Calls the handler directly on the closed form: it stores the choices without the window
    // being open.
    Form.sButton2Click();
    EXPECT_EQ(Saved().Default_Print_Template, 0);
}

TEST_F(Setting_Form_Test, Has_Its_Controls)
{
    EXPECT_EQ(Form.objectName(), "Report_Setting_Form");
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("报表设置"));
    EXPECT_EQ(Form.sButton2->text(), QStringLiteral("确   定"));
    // The order matters, as the index is what gets stored: 0 prints components, 1 prints areas.
    EXPECT_EQ(Entries(Form.Default_Print_Template_Cb), (QStringList{"只打印构件", "只打印测区"}));
    EXPECT_EQ(Form.Default_Print_Template_Cb->currentIndex(), -1);
    // In a list that cannot be edited the current text is one of its entries or empty, so no name
    // without a file can be typed in.
    EXPECT_FALSE(Form.Area_Template_Cb->isEditable());
    EXPECT_FALSE(Form.Component_Template_Cb->isEditable());
}

}  // namespace
