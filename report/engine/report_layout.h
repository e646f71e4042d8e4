#pragma once
// Lays a template and its posted records out into pages and paints them. Everything is measured
// in a fixed unit of 1/100 mm with pixel-sized fonts, so the pages come out the same on the
// screen, a printer and a PDF writer; painting scales that unit to the device.

#include <QFont>
#include <QString>
#include <functional>
#include <vector>

#include "report/engine/page_breaker.h"
#include "report/engine/report_template.h"

class QPainter;

inline constexpr double Layout_Units_Per_Mm = 100;

struct Report_Layout {
    // records: the posted records, one value per slot in the order of Report_Template::Field_Names.
    // measured, if given, hears every 256 rows the rows measured so far and the rows to measure;
    // when it answers false the layout stops there and has no pages.
    using Measure_Progress = std::function<bool(int measured, int rows)>;
    Report_Layout(const Report_Template& definition, const std::vector<std::vector<QString>>& records,
                  const Measure_Progress& measured = {});

    int Page_Count() const { return static_cast<int>(Pages.size()); }
    double Page_Width() const { return Paper_Width; }    // in layout units
    double Page_Height() const { return Paper_Height; }
    // Paints page in layout units, origin at the paper's top-left corner.
    void Paint(QPainter& painter, int page) const;

    // What the layout decided; exposed for tests.
    std::vector<int> Shown_Records;       // record index of each table row, in order
    std::vector<double> Row_Heights;
    std::vector<double> Row_Scales;       // font scale of each row (1 unless shrunk to fit a page)
    std::vector<Page_Rows> Pages;

private:
    struct Header_Cell {
        double X, Label_Width, Value_Width;
        const Header_Item* Item;
    };
    struct Header_Line {
        std::vector<Header_Cell> Cells;
        double Height;
    };

    QString Value(int record, const QString& field) const;
    void Paint_Header_Block(QPainter& painter, double& y) const;
    void Paint_Table_Header(QPainter& painter, double& y) const;
    void Paint_Row(QPainter& painter, int row, double& y) const;
    void Paint_Footer(QPainter& painter, int page) const;

    const Report_Template& Definition;
    const std::vector<std::vector<QString>>& Records;
    QStringList Field_Order;

    QFont Title_Font, Header_Font, Body_Font, Table_Header_Font, Footer_Font;
    double Paper_Width = 0, Paper_Height = 0;
    double Left = 0, Top = 0, Width = 0, Height = 0;   // the printable area
    std::vector<double> Column_Widths;
    std::vector<int> Column_Slots;
    double Title_Height = 0;
    std::vector<Header_Line> Header_Lines;
    double Header_Height = 0;           // the grid, without the title
    double Table_Header_Height = 0;
    double Footer_Height = 0;
};
