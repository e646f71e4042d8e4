#pragma once
// The main window: command set, component list and panel, areas grid, batch controls. It owns
// the one project for the whole run. The handlers are spread over files by region:
//   main_form.cpp            construction, current component, dialog commands, FormShow
//   main_form_actions.cpp    the command set, menus, toolbar, pop-up menus
//   main_form_layout.cpp     splitters, panel strip, status bar with the batch controls
//   project_info.cpp         Show_Project, Store_Project_Info
//   component_panel.cpp      Component_List and Component_Panel handlers, Clear_Component_Panel
//   areas_grid.cpp           Areas_Grid: Show_Component_Areas, cell entry, drawing
//   areas_grid_keys.cpp      the grid from the keyboard; F6 between the regions
//   project_commands.cpp     new, open, save, import, closing, component and area commands
//   evaluation_commands.cpp  Caculate_ActExecute, Group_Caculate_BtnClick
//   print_commands.cpp       report field binding, template loading, print and preview commands
//   export_commands.cpp      the export group of the tools menu: Excel, CSV and PDF
//   chart_window.cpp         Chart_ActExecute and the strength chart window
// The undo history of the project lives in ui/undo/, the recovery file of unsaved work in
// ui/recovery/; the handlers that change the project record their step through History().

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <memory>

#include "model/rebound_project.h"
#include "report/report_fields.h"
#include "ui/form_handle.h"
#include "ui/project_file_checks.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QSplitter;
class QTableWidget;
class QTableWidgetItem;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class Optional_Date_Edit;
class Project_History;
class Recovery_File;
class Report_Engine;
class Report_Field;
struct Report_Command_Context;
class TAbout_Form;
class TChart_Window;
class TPermission_Setting_Form;
class TProject_Info_Form;
class TReport_Print_Preview;
class TReport_Setting_Form;

// The secondary forms, attached to the main window after it is built; each is made at start-up
// or on its first use (ui/form_handle.h).
struct Application_Forms {
    Form_Handle<TAbout_Form> About_Form;
    Form_Handle<TReport_Print_Preview> Report_Print_Preview;
    Form_Handle<TProject_Info_Form> Project_Info_Form;
    Form_Handle<TPermission_Setting_Form> Permission_Setting_Form;
    Form_Handle<TReport_Setting_Form> Report_Setting_Form;
};

class TMain_Form : public QMainWindow {
    Q_OBJECT
public:
    using tagGrid_Report_Field = Report_Field_Handles;

    explicit TMain_Form(QWidget* parent = nullptr);
    ~TMain_Form() override;

    void Attach_Forms(const Application_Forms& forms);
    const Application_Forms& Forms() const { return Forms_; }

    Rebound_Project& Project() { return Project_; }
    const Rebound_Project& Project() const { return Project_; }
    // The folder of the project file last opened or saved in this run; empty before that. The
    // print dialog proposes it for a PDF file.
    QString Project_Folder() const { return Project_Folder_; }

    // The current component: the component at the current item's row, or null.
    R_Component* Current_Component() const;
    int Current_Component_Position() const;   // -1 without a current item

    Project_History& History() { return *History_; }
    Recovery_File& Recovery() { return *Recovery_; }
    // At start-up: offers the unsaved work that a run which did not end normally left behind.
    void Offer_Recovery();

    // --- Part of the window that other regions and the tests reach ---------------------------
    // Commands
    QAction* New_Project_Act = nullptr;
    QAction* Open_Act = nullptr;
    QAction* Import_Data_From_Dev_Act = nullptr;
    QAction* Save_Act = nullptr;
    QAction* Saveas_Act = nullptr;
    QAction* Print_Act = nullptr;
    QAction* Print_Preview_Act = nullptr;
    QAction* Report_Setting_Act = nullptr;
    QAction* Exit_Act = nullptr;
    QAction* Create_Component_Act = nullptr;
    QAction* Remove_Component_Act = nullptr;
    QAction* Create_Area_Act = nullptr;
    QAction* Remove_Area_Act = nullptr;
    QAction* Permission_Act = nullptr;
    QAction* Project_Info_Act = nullptr;
    QAction* Caculate_Act = nullptr;
    QAction* About_Act = nullptr;
    QMenu* Component_View_Menu = nullptr;
    QMenu* Area_View_Menu = nullptr;
    QMenu* Tools_Menu = nullptr;   // after the original menus: additions to the command set
    QAction* Export_Excel_Act = nullptr;   // 导出 Excel…
    QAction* Export_Csv_Act = nullptr;     // 导出 CSV…
    QAction* Export_Pdf_Act = nullptr;     // 导出 PDF…
    QAction* Chart_Act = nullptr;  // "强度图表", last in Tools_Menu
    QToolBar* Main_Tool_Bar = nullptr;

    // Regions
    QScrollArea* Component_Panel_Strip = nullptr;
    QWidget* Component_Panel = nullptr;
    QTreeWidget* Component_List = nullptr;
    // Titles are the horizontal header, area numbers the vertical header: screen cell (ACol, ARow)
    // is table cell (ARow - 1, ACol - 1); see ui/areas_grid_view.h for access by screen cell.
    QTableWidget* Areas_Grid = nullptr;

    // Component panel controls
    QLineEdit* Component_Name = nullptr;
    QComboBox* Strength_Grade_Cb = nullptr;
    QLineEdit* Areas_Number = nullptr;
    Optional_Date_Edit* Component_Date = nullptr;
    Optional_Date_Edit* Produced_Date = nullptr;
    QLineEdit* Strength_Avg = nullptr;
    QLineEdit* Strength_Min = nullptr;
    QLineEdit* Strength_Sd = nullptr;
    QLineEdit* Strength_E = nullptr;
    QLineEdit* Examine_Basis = nullptr;
    QLineEdit* Device_Type = nullptr;
    QLineEdit* Device_num = nullptr;
    QLineEdit* Tester = nullptr;
    QLineEdit* Certificate_Serial = nullptr;
    QLineEdit* Bak_Info = nullptr;

    // Batch controls in the status bar
    QCheckBox* Group_Caculate_Btn = nullptr;
    QLabel* Bat_Hint_Lbl = nullptr;
    QComboBox* Group_Strength_Grade_Cb = nullptr;
    QLineEdit* Group_Strength_Avg = nullptr;
    QLineEdit* Group_Strength_Sd = nullptr;
    QLineEdit* Group_Strength_Min = nullptr;
    QLineEdit* Group_Strength_E = nullptr;

    // Members of the window's own
    const QString Project_Filter;     // "工程文件(*.prj)|*.prj|所有文件(*.*)|*.*"
    const QString Component_Filter;   // "构件文件(*.Q31)|*.Q31|所有文件(*.*)|*.*"
    tagGrid_Report_Field Grid_Report_Field;
    QTreeWidgetItem* Current_Component_Item = nullptr;
    bool Closing = false;

    // --- Handlers and operations ----------------------------------------------------------
    // main_form.cpp
    void Project_Info_ActExecute(QObject* Sender);
    void Report_Setting_ActExecute(QObject* Sender);
    void Permission_ActExecute(QObject* Sender);
    void About_ActExecute(QObject* Sender);
    void Exit_ActExecute(QObject* Sender);
    void FormShow();

    // project_info.cpp
    void Show_Project();
    void Store_Project_Info();
    // A Component_List row for the component at position (0-based): caption position + 1, then
    // Component_Name and Component_Date, check box from Checked. Built outside the list, so
    // adding it emits no change notification.
    static QTreeWidgetItem* Make_Component_Row(int position, const R_Component& component);

    // component_panel.cpp
    void Component_ListSelectItem();
    void Component_ListChange(QTreeWidgetItem* Item);
    void Component_NameChange();
    void Strength_Grade_CbChange();
    void Component_DateChange();
    void Produced_DateChange();
    void Examine_BasisChange();
    void Device_TypeChange();
    void Device_numChange();
    void TesterChange();
    void Certificate_SerialChange();
    void Bak_InfoChange();
    void Clear_Component_Panel();
    void Update_Bat_Hint();

    // areas_grid.cpp (ACol and ARow count the title column and row as 0, as on screen)
    void Show_Component_Areas(const R_Component* component);
    void Areas_GridSelectCell(int ACol, int ARow, bool& CanSelect);
    void Areas_GridSetEditText(int ACol, int ARow, const QString& Value);
    // areas_grid_keys.cpp: Enter, the arrow keys and Tab on cell (ACol, ARow), from its editor or
    // from the grid; true when the key has been dealt with.
    bool Areas_GridKey(int ACol, int ARow, int key);
    // After the last reading of the last area: a blank row for the next area, which becomes one
    // of the component's areas (as 新增测区 makes it) once a reading is typed into it.
    bool Offer_Next_Area();
    // F6 and Shift+F6: the focus to the next (previous) region: panel, list, grid.
    void Focus_Next_Region(bool forward);

    // project_commands.cpp
    void New_Project_ActExecute(QObject* Sender);
    void Open_ActExecute(QObject* Sender);
    void Save_ActExecute(QObject* Sender);
    void Import_Data_From_Dev_ActExecute(QObject* Sender);
    // The operations behind the open and import commands, for a file name given without their
    // dialog (the command line): the same loading, refresh, failure messages and undo step.
    // Open_Named_Project also remembers the project's folder; Open_Project_File only loads the
    // file into the project and refreshes the window (the recovery at start-up uses it).
    bool Open_Named_Project(const QString& file_name);
    bool Open_Project_File(const QString& file_name);
    void Import_Component_Files(const QStringList& files);
    bool FormClose();   // false: the user asked to save and no file was written; the window stays
    // The save command, run guarded, as new project, closing and the recovery run it after a Yes:
    // false when no file was written although there was something to save.
    bool Saved_Or_Nothing_To_Save();
    // What 新建工程 does once the user has answered: every component goes (one step), the header stays.
    void Clear_Project();
    void Create_Component_ActExecute(QObject* Sender);
    void Remove_Component_ActExecute(QObject* Sender);
    void Create_Area_ActExecute(QObject* Sender);
    void Remove_Area_ActExecute(QObject* Sender);

    // evaluation_commands.cpp
    void Caculate_ActExecute(QObject* Sender);
    void Group_Caculate_BtnClick(QObject* Sender);
    // Unticks the batch box and empties its figures: for when the project they were computed
    // from is gone (a new project, another project opened).
    void Clear_Batch_Results();

    // print_commands.cpp
    bool Bind_Report_Fields(Report_Engine* report);
    bool Load_Area_Template();
    bool Load_Component_Template();
    void Print_ActExecute(QObject* Sender);
    void Print_Preview_ActExecute(QObject* Sender);
    void Fill_Project_Fields();
    void Fill_Component_Fields(const R_Component* component, int record_number);
    void Fill_Area_Fields(const R_Component* component, int area_number);
    // What the report commands work on: the project, the field handles, the preview's report.
    Report_Command_Context Report_Context();

    // export_commands.cpp
    void Export_Excel_ActExecute(QObject* Sender);
    void Export_Csv_ActExecute(QObject* Sender);
    void Export_Pdf_ActExecute(QObject* Sender);

    // chart_window.cpp
    void Chart_ActExecute(QObject* Sender);
    TChart_Window* Chart_Window = nullptr;   // made on first use; a child window of this one

private:
    // What the save command came to: new project and closing go on only when the work is safe.
    enum class Save_Result { Written, Nothing_To_Save, Not_Written };
    Save_Result Save_Project();
    // Whether the save may replace the file it was given: the user may choose another name.
    enum class Save_Target { Go_On, Choose_Again, Refused };
    Save_Target May_Replace_Project_File(const QString& file_name);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Build_Actions();
    void Build_Menus_And_Tool_Bar();
    void Build_Export_Commands();   // into Tools_Menu, from Build_Menus_And_Tool_Bar
    void Build_Component_Panel();
    void Build_Component_List();
    void Build_Areas_Grid();
    void Build_Region_Keys();   // areas_grid_keys.cpp: the grid's keys and F6
    void Build_Status_Bar();

    Rebound_Project Project_;
    Application_Forms Forms_;
    // Released before the project, which both reach.
    std::unique_ptr<Project_History> History_;
    std::unique_ptr<Recovery_File> Recovery_;
    QString Project_Folder_;
    Known_Project_Files Known_Files_;   // the files opened and saved, as they were then
    int Offered_Row_ = -1;   // table row of the area offered after the last one, or -1
};
