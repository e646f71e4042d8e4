#pragma once
// Created at start-up with the other forms; no command shows it and nothing depends on it.

#include <QDialog>

class TSelect_Print_Template_Form : public QDialog {
    Q_OBJECT
public:
    explicit TSelect_Print_Template_Form(QWidget* parent = nullptr) : QDialog(parent)
    {
        setObjectName(QStringLiteral("Select_Print_Template_Form"));
    }
};
