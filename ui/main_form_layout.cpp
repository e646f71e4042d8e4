// The main window's layout: central splitters, the panel strip, the status bar with the batch
// controls, and the pop-up menus of the list and the grid.
#include "ui/main_form_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>
#include <vector>
#include <algorithm>

#include "dialogs/dialog_service.h"
#include "model/strength_grade.h"
#include "ui/main_form.h"

namespace {

// A template because viewport() belongs to the scrolling views and not to QWidget. A missing view
// or menu leaves the pair unconnected. The menu is the connection's context object, so destroying
// either the view or the menu ends the connection and the lambda never runs with a dead pointer.
template <typename View>
void Attach_Pop_Up(View* view, QMenu* menu)
{
    if (!view || !menu)
        return;
    // Under the default policy Qt sends the view a context menu event and does not emit
    // customContextMenuRequested, so the connection below would never fire.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, menu, [view, menu](const QPoint& position) {
        // A scrolling view reports the position in viewport coordinates; mapping it from the view
        // itself would shift the menu by the frame and the header.
        menu->popup(view->viewport()->mapToGlobal(position));
    });
}

}  // namespace

// Nests a horizontal splitter in a vertical one and moves the existing widgets into them, which
// also hands their ownership to the new parents. The list, grid, panel and menu pointers are read
// once here, so they must be set before the call.
void Build_Central_Layout(TMain_Form& form)
{
    auto* main_splitter = new QSplitter(Qt::Vertical, &form);
    main_splitter->setObjectName(QStringLiteral("Main_Splitter"));
    main_splitter->setChildrenCollapsible(false);

    form.Component_Panel_Strip = new QScrollArea(main_splitter);
    form.Component_Panel_Strip->setObjectName(QStringLiteral("Component_Panel_Strip"));
    // The panel keeps its own size and the strip scrolls over it when the window is too small.
    form.Component_Panel_Strip->setWidgetResizable(false);
    form.Component_Panel_Strip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    form.Component_Panel_Strip->setMinimumHeight(40);
    if (form.Component_Panel) {
        // The strip will not size the panel, so its size is settled before it is handed over.
        form.Component_Panel->adjustSize();
        form.Component_Panel_Strip->setWidget(form.Component_Panel);
        form.Component_Panel->move(0, 0);
    }
    // The order of the addWidget calls fixes the indices used below for stretch factors and sizes:
    // the strip is 0, the lower splitter 1.
    main_splitter->addWidget(form.Component_Panel_Strip);

    auto* lower_splitter = new QSplitter(Qt::Horizontal, main_splitter);
    lower_splitter->setObjectName(QStringLiteral("Lower_Splitter"));
    lower_splitter->setChildrenCollapsible(false);
    if (form.Component_List)
        lower_splitter->addWidget(form.Component_List);
    if (form.Areas_Grid)
        lower_splitter->addWidget(form.Areas_Grid);
    main_splitter->addWidget(lower_splitter);

    // Only the lower part grows with the window; the strip keeps its height.
    main_splitter->setStretchFactor(0, 0);
    main_splitter->setStretchFactor(1, 1);
    // Extra width goes to the grid, while the list keeps the width it was given.
    lower_splitter->setStretchFactor(0, 0);
    lower_splitter->setStretchFactor(1, 1);
    // 646 - 35 - 134 - 57 leaves 420 pixels. The menu bar is not deducted, because its height is
    // added to the window in the resize below.
    const int lower_height = Client_Height - Tool_Bar_Height - Panel_Strip_Height - Status_Bar_Height;
    main_splitter->setSizes({Panel_Strip_Height, lower_height});
    // Sizes are assigned by index, so they make sense only when both views are in the splitter.
    if (form.Component_List && form.Areas_Grid) {
        // Wide enough for its three columns beside a vertical scroll bar, so that a long list
        // needs no horizontal one.
        QTreeWidget& list = *form.Component_List;
        int columns = 0;
        for (int column = 0; column < list.columnCount(); ++column)
            columns += list.columnWidth(column);
        // With columns totalling 300, a frame of 1 and a scroll bar of 17, the list needs 319
        // pixels and the grid gets 992 - 319 = 673. Columns totalling 200 need only 219, so the
        // minimum of 257 applies.
        const int list_width = std::max(Component_List_Width, columns + 2 * list.frameWidth() +
                                                                  list.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        lower_splitter->setSizes({list_width, Client_Width - list_width});
    }
    form.setCentralWidget(main_splitter);

    Attach_Pop_Up(form.Component_List, form.Component_View_Menu);
    Attach_Pop_Up(form.Areas_Grid, form.Area_View_Menu);

    // Client area 992 x 646 below the menu bar, centred on the desktop.
    form.resize(Client_Width, Client_Height + form.menuBar()->sizeHint().height());
    // The resize comes first, since the frame is centred with the window's new size. Without a
    // primary screen the position is left as it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), form.size());
        frame.moveCenter(screen->availableGeometry().center());
        form.move(frame.topLeft());
    }
}

// Puts all batch controls on one widget with a two-line grid, which the status bar then holds as a
// single item. The controls are created first and placed afterwards, because the captions need
// their fields as buddies.
void TMain_Form::Build_Status_Bar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("Status_Bar"));
    bar->setSizeGripEnabled(false);
    // The same constant is deducted from the height of the lower splitter, so both change
    // together.
    bar->setFixedHeight(Status_Bar_Height);

    auto* batch = new QWidget(bar);
    batch->setObjectName(QStringLiteral("Batch_Controls"));
    auto* grid = new QGridLayout(batch);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);

    const auto result_edit = [batch](const char* name) {
        auto* edit = new QLineEdit(batch);
        edit->setObjectName(QString::fromUtf8(name));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);   // a result is read, not visited by Tab
        edit->setFixedWidth(80);
        return edit;
    };
    const auto label = [batch](const char* text, QWidget* buddy) {
        auto* caption = new QLabel(QString::fromUtf8(text), batch);
        caption->setBuddy(buddy);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return caption;
    };

    Group_Caculate_Btn = new QCheckBox(QStringLiteral("按批处理"), batch);
    Group_Caculate_Btn->setObjectName(QStringLiteral("Group_Caculate_Btn"));
    Bat_Hint_Lbl = new QLabel(QStringLiteral("1-1"), batch);
    Bat_Hint_Lbl->setObjectName(QStringLiteral("Bat_Hint_Lbl"));
    Bat_Hint_Lbl->setMinimumWidth(50);

    Group_Strength_Grade_Cb = new QComboBox(batch);
    Group_Strength_Grade_Cb->setObjectName(QStringLiteral("Group_Strength_Grade_Cb"));
    // A string_view need not end in a zero byte, so its length is passed along. The items are
    // added to an empty box in array order, so an item's index is also its index in
    // Strength_Grade_Names.
    for (std::string_view grade : Strength_Grade_Names)
        Group_Strength_Grade_Cb->addItem(QString::fromUtf8(grade.data(), static_cast<qsizetype>(grade.size())));
    Group_Strength_Grade_Cb->setFixedWidth(80);

    Group_Strength_Avg = result_edit("Group_Strength_Avg");
    Group_Strength_Sd = result_edit("Group_Strength_Sd");
    Group_Strength_Min = result_edit("Group_Strength_Min");
    Group_Strength_E = result_edit("Group_Strength_E");

    // Upper line: check box, counter, mean, standard deviation.
    grid->addWidget(Group_Caculate_Btn, 0, 0);
    grid->addWidget(Bat_Hint_Lbl, 0, 1);
    grid->addWidget(label("测区强度平均值：", Group_Strength_Avg), 0, 2);
    grid->addWidget(Group_Strength_Avg, 0, 3);
    grid->addWidget(label("测区强度标准差：", Group_Strength_Sd), 0, 4);
    grid->addWidget(Group_Strength_Sd, 0, 5);
    // Lower line: grade, least value, estimate.
    grid->addWidget(label("强度等级：", Group_Strength_Grade_Cb), 1, 0);
    grid->addWidget(Group_Strength_Grade_Cb, 1, 1);
    grid->addWidget(label("测区强度最小值：", Group_Strength_Min), 1, 2);
    grid->addWidget(Group_Strength_Min, 1, 3);
    grid->addWidget(label("批构件强度推定值：", Group_Strength_E), 1, 4);
    grid->addWidget(Group_Strength_E, 1, 5);
    // Column 6 holds nothing and takes the spare width, which keeps columns 0 to 5 together at the
    // left.
    grid->setColumnStretch(6, 1);
    bar->addWidget(batch, 1);
    // Tab follows the lines as they stand: the upper line, then the lower one.
    const std::vector<QWidget*> visual_order = {Group_Caculate_Btn, Group_Strength_Avg, Group_Strength_Sd,
                                                Group_Strength_Grade_Cb, Group_Strength_Min, Group_Strength_E};
    // Six widgets are chained by five pairs, hence the start at 1. Creation order would put the
    // grade before the mean and the deviation. The result fields take focus by click only, so Tab
    // in fact goes from the check box to the grade.
    for (std::size_t i = 1; i < visual_order.size(); ++i)
        QWidget::setTabOrder(visual_order[i - 1], visual_order[i]);

    // clicked is emitted for the user's action but not for setChecked, so setting the box from
    // code does not run the handler.
    connect(Group_Caculate_Btn, &QCheckBox::clicked, this,
            Guarded([this] { Group_Caculate_BtnClick(Group_Caculate_Btn); }));
}
