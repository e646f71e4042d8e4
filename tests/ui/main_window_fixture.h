#pragma once
// The main window under test: today pinned to 2024-03-07, the application directory in a fresh
// temporary folder, scripted dialogs installed, and a TMain_Form built on top of them.

#include <QApplication>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "model/date_text.h"
#include "settings/rebound_tester_config.h"
#include "tests/support/scripted_dialogs.h"
#include "report/report_print_preview.h"
#include "report/report_setting_form.h"
#include "ui/about_form.h"
#include "ui/main_form.h"
#include "ui/permission_setting_form.h"
#include "ui/project_info_form.h"

class Main_Window_Fixture : public ::testing::Test {
protected:
    Main_Window_Fixture()
    {
        Pin_Today("2024-03-07");
        Get_Config().Set_App_Dir(std::filesystem::path(App_Dir.path().toStdU16String()));
        Form = std::make_unique<TMain_Form>();
        // The secondary forms as at start-up; children of the window, released with it.
        Info_Form = new TProject_Info_Form(Form.get(), Form.get());
        Form->Attach_Forms({new TAbout_Form(Form.get()), new TReport_Print_Preview(Form.get()), Info_Form,
                            new TPermission_Setting_Form(Form.get()), new TReport_Setting_Form(Form.get())});
    }
    ~Main_Window_Fixture() override
    {
        Form.reset();
        Pin_Today(std::nullopt);
    }

    Scripted_Dialogs& Scripted() { return *Dialogs_Scope; }

    // A shown, active window with the grid focused on cell (ACol, ARow), so typed keys reach
    // the grid and its editors as they would a person's.
    void Focus_Grid(int ACol, int ARow)
    {
        Form->show();
        QApplication::setActiveWindow(Form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        Form->Areas_Grid->setFocus();
        Form->Areas_Grid->setCurrentCell(ARow - 1, ACol - 1);
    }
    // Each key goes to whatever has the focus: the grid, or the editor the previous key opened.
    void Type(const QString& keys)
    {
        for (QChar key : keys) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, key.toLatin1());
        }
    }

    QTemporaryDir App_Dir;
    Scripted_Dialogs_Scope Dialogs_Scope;   // outlives the window
    std::unique_ptr<TMain_Form> Form;
    TProject_Info_Form* Info_Form = nullptr;
};
