// The command set of the main window: one action per command, shared by its menu entry, its
// toolbar button and its pop-up entry; then the menus, the toolbar and the two pop-up menus.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "dialogs/dialog_service.h"
#include "ui/command_icons.h"
#include "ui/main_form.h"
#include "ui/main_form_layout.h"

namespace {

struct Command {
    QAction* TMain_Form::* Action;
    const char* Name;
    const char* Caption;
    const char* Hint;       // empty: no hint
    const char* Category;
    int Image;              // -1: no image
};

// In the order of the command list.
const Command Commands[] = {
    {&TMain_Form::New_Project_Act, "New_Project_Act", "新建工程(&N)", "新建工程", "File", 12},
    {&TMain_Form::Open_Act, "Open_Act", "打开(&O)", "打开", "File", 0},
    {&TMain_Form::Import_Data_From_Dev_Act, "Import_Data_From_Dev_Act", "导入构件(&I)", "导入数据", "Edit", 4},
    {&TMain_Form::Save_Act, "Save_Act", "保存(&S)", "保存", "File", 3},
    {&TMain_Form::Saveas_Act, "Saveas_Act", "另存为(&A)", "另存为...", "File", -1},
    {&TMain_Form::Print_Act, "Print_Act", "打印(&P)", "打印", "File", 1},
    {&TMain_Form::Print_Preview_Act, "Print_Preview_Act", "打印预览(&V)", "打印预览", "File", 2},
    {&TMain_Form::Report_Setting_Act, "Report_Setting_Act", "报表设置(&T)", "", "File", -1},
    {&TMain_Form::Exit_Act, "Exit_Act", "退出(&X)", "退出", "File", 5},
    {&TMain_Form::Create_Component_Act, "Create_Component_Act", "新增构件(&A)", "新增构件", "Edit", 11},
    {&TMain_Form::Remove_Component_Act, "Remove_Component_Act", "移除构件(&D)", "移除构件", "Edit", 10},
    {&TMain_Form::Create_Area_Act, "Create_Area_Act", "新增测区(&C)", "新增测区", "Edit", 9},
    {&TMain_Form::Remove_Area_Act, "Remove_Area_Act", "移除测区(&R)", "移除测区", "Edit", 8},
    {&TMain_Form::Permission_Act, "Permission_Act", "权限设置(&P)", "", "Edit", -1},
    {&TMain_Form::Project_Info_Act, "Project_Info_Act", "工程信息(&I)", "", "Edit", -1},
    {&TMain_Form::Caculate_Act, "Caculate_Act", "计算构件(&U)", "计算构件", "Edit", 13},
    {&TMain_Form::About_Act, "About_Act", "关于(&A)...", "关于...", "About", -1},
};

// A menu bar draws an action's icon in place of its caption. A command with an icon therefore
// sits on the menu bar through a caption-only entry that triggers it and follows its enabled and
// visible state, so the command stays the one thing to enable or disable.
QAction* Caption_Entry(QAction* command, QObject* parent)
{
    auto* entry = new QAction(command->text(), parent);
    entry->setObjectName(command->objectName() + QStringLiteral("_Menu_Entry"));
    entry->setMenuRole(QAction::NoRole);
    const auto follow = [entry, command] {
        entry->setText(command->text());
        entry->setEnabled(command->isEnabled());
        entry->setVisible(command->isVisible());
    };
    follow();
    QObject::connect(command, &QAction::changed, entry, follow);
    QObject::connect(entry, &QAction::triggered, command, [command] { command->trigger(); });
    return entry;
}

}  // namespace

void TMain_Form::Build_Actions()
{
    for (const Command& command : Commands) {
        auto* action = new QAction(QString::fromUtf8(command.Caption), this);
        action->setObjectName(QString::fromUtf8(command.Name));
        const QString hint = QString::fromUtf8(command.Hint);
        if (!hint.isEmpty())
            action->setToolTip(hint);   // shown when the pointer rests on its toolbar button
        // No status tip: a status-bar message would hide the batch controls that live there.
        action->setProperty("hint", hint);
        action->setProperty("category", QString::fromUtf8(command.Category));
        action->setProperty("image_index", command.Image);
        if (command.Image >= 0)
            action->setIcon(Command_Icon(command.Image));
        action->setIconVisibleInMenu(true);
        action->setShortcuts({});
        action->setMenuRole(QAction::NoRole);
        this->*command.Action = action;
    }

    // Every command with a handler is connected to it explicitly. The save-as command has none
    // and is always disabled.
    const auto connect_command = [this](QAction* action, void (TMain_Form::*handler)(QObject*)) {
        connect(action, &QAction::triggered, this, Guarded([this, action, handler] { (this->*handler)(action); }));
    };
    connect_command(New_Project_Act, &TMain_Form::New_Project_ActExecute);
    connect_command(Open_Act, &TMain_Form::Open_ActExecute);
    connect_command(Import_Data_From_Dev_Act, &TMain_Form::Import_Data_From_Dev_ActExecute);
    connect_command(Save_Act, &TMain_Form::Save_ActExecute);
    connect_command(Print_Act, &TMain_Form::Print_ActExecute);
    connect_command(Print_Preview_Act, &TMain_Form::Print_Preview_ActExecute);
    connect_command(Report_Setting_Act, &TMain_Form::Report_Setting_ActExecute);
    connect_command(Exit_Act, &TMain_Form::Exit_ActExecute);
    connect_command(Create_Component_Act, &TMain_Form::Create_Component_ActExecute);
    connect_command(Remove_Component_Act, &TMain_Form::Remove_Component_ActExecute);
    connect_command(Create_Area_Act, &TMain_Form::Create_Area_ActExecute);
    connect_command(Remove_Area_Act, &TMain_Form::Remove_Area_ActExecute);
    connect_command(Permission_Act, &TMain_Form::Permission_ActExecute);
    connect_command(Project_Info_Act, &TMain_Form::Project_Info_ActExecute);
    connect_command(Caculate_Act, &TMain_Form::Caculate_ActExecute);
    connect_command(About_Act, &TMain_Form::About_ActExecute);
    Saveas_Act->setEnabled(false);

    // The permission command is unreachable: hidden and disabled.
    Permission_Act->setVisible(false);
    Permission_Act->setEnabled(false);
}

void TMain_Form::Build_Menus_And_Tool_Bar()
{
    QMenuBar* bar = menuBar();

    QMenu* file_menu = bar->addMenu(QStringLiteral("文件(&F)"));
    file_menu->setObjectName(QStringLiteral("File_Menu"));
    file_menu->addActions({New_Project_Act, Open_Act, Import_Data_From_Dev_Act});
    file_menu->addSeparator();
    file_menu->addActions({Save_Act, Saveas_Act});
    file_menu->addSeparator();
    file_menu->addActions({Print_Act, Print_Preview_Act, Report_Setting_Act});
    file_menu->addSeparator();
    file_menu->addAction(Exit_Act);

    QMenu* operations_menu = bar->addMenu(QStringLiteral("操作(&O)"));
    operations_menu->setObjectName(QStringLiteral("Operations_Menu"));
    operations_menu->addActions({Create_Component_Act, Remove_Component_Act});
    operations_menu->addSeparator();
    operations_menu->addActions({Create_Area_Act, Remove_Area_Act});
    operations_menu->addSeparator();
    operations_menu->addAction(Permission_Act);

    bar->addAction(Project_Info_Act);
    bar->addAction(Caption_Entry(Caculate_Act, this));

    QMenu* help_menu = bar->addMenu(QStringLiteral("帮助(&H)"));
    help_menu->setObjectName(QStringLiteral("Help_Menu"));
    help_menu->addAction(About_Act);

    // The menu for what the program offers beyond its original commands (undo, export, charts);
    // it comes after all the others so their order stays as it is. It is shown once it has entries.
    Tools_Menu = bar->addMenu(QStringLiteral("工具(&T)"));
    Tools_Menu->setObjectName(QStringLiteral("Tools_Menu"));
    Tools_Menu->menuAction()->setVisible(false);

    // The export group, after the undo group and before the charts.
    Build_Export_Commands();

    // The strength charts: the last group of the tools menu.
    Chart_Act = new QAction(QStringLiteral("强度图表"), this);
    Chart_Act->setObjectName(QStringLiteral("Chart_Act"));
    Chart_Act->setMenuRole(QAction::NoRole);
    connect(Chart_Act, &QAction::triggered, this, Guarded([this] { Chart_ActExecute(Chart_Act); }));
    Tools_Menu->addSeparator();
    Tools_Menu->addAction(Chart_Act);
    Tools_Menu->menuAction()->setVisible(true);

    Main_Tool_Bar = addToolBar(QStringLiteral("工具栏"));
    Main_Tool_Bar->setObjectName(QStringLiteral("Main_Tool_Bar"));
    Main_Tool_Bar->setMovable(false);
    Main_Tool_Bar->setFloatable(false);
    Main_Tool_Bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Main_Tool_Bar->setIconSize(QSize(24, 24));
    Main_Tool_Bar->setFixedHeight(Tool_Bar_Height);
    Main_Tool_Bar->toggleViewAction()->setEnabled(false);
    Main_Tool_Bar->addActions({New_Project_Act, Open_Act, Save_Act});
    Main_Tool_Bar->addSeparator();
    Main_Tool_Bar->addActions({Print_Act, Print_Preview_Act});
    Main_Tool_Bar->addSeparator();
    Main_Tool_Bar->addActions({Create_Component_Act, Remove_Component_Act, Create_Area_Act, Remove_Area_Act});
    Main_Tool_Bar->addSeparator();
    Main_Tool_Bar->addAction(Import_Data_From_Dev_Act);
    Main_Tool_Bar->addSeparator();
    Main_Tool_Bar->addAction(Caculate_Act);
    Main_Tool_Bar->addSeparator();
    Main_Tool_Bar->addAction(Exit_Act);

    Component_View_Menu = new QMenu(this);
    Component_View_Menu->setObjectName(QStringLiteral("Component_View_Menu"));
    Component_View_Menu->addAction(Import_Data_From_Dev_Act);
    Component_View_Menu->addSeparator();
    Component_View_Menu->addActions({Create_Component_Act, Remove_Component_Act});

    Area_View_Menu = new QMenu(this);
    Area_View_Menu->setObjectName(QStringLiteral("Area_View_Menu"));
    Area_View_Menu->addActions({Create_Area_Act, Remove_Area_Act});
}
