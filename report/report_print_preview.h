#pragma once
// The print preview window: holds the report engine objects and produces the detail records.

#include <QDialog>

class TReport_Print_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TReport_Print_Preview(QWidget* parent = nullptr);
    ~TReport_Print_Preview() override;
};
