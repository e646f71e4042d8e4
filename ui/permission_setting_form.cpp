// The permission dialog: one password field and OK. What is typed is never read.
#include "ui/permission_setting_form.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/dialog_service.h"

TPermission_Setting_Form::TPermission_Setting_Form(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Permission_Setting_Form"));
    setWindowTitle(QStringLiteral("权限设置"));
    // Fixed, so the user cannot resize the one-line dialog.
    setFixedSize(253, 48);

    Password_Edit = new QLineEdit(this);
    Password_Edit->setObjectName(QStringLiteral("Password_Edit"));
    Password_Edit->setEchoMode(QLineEdit::Password);
    Password_Edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));   // "*"
    sButton1 = new QPushButton(QStringLiteral("确  定"), this);
    sButton1->setObjectName(QStringLiteral("sButton1"));
    // As the default button it also answers Enter pressed in the password field.
    sButton1->setDefault(true);

    // Only the field has a stretch factor, so it takes the width the button leaves.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(Password_Edit, 1);
    layout->addWidget(sButton1);

    connect(sButton1, &QPushButton::clicked, this, Guarded([this] { sButton1Click(); }));
}

// The edit and the button are children of the dialog, and QObject deletes them with it.
TPermission_Setting_Form::~TPermission_Setting_Form() = default;

void TPermission_Setting_Form::sButton1Click()
{
    // Closes the dialog with the result Accepted.
    accept();
}
