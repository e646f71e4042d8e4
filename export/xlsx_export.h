#pragma once
// Result tables as an Excel workbook through libxlsxwriter: one sheet per table, the header row
// bold and frozen, column widths that fit Chinese text, numbers stored as numbers (with a decimal
// point whatever the user's locale).
//
// A table longer than a sheet holds goes on in further sheets ("测区 (2)", "测区 (3)", …), each
// with the header row. A text longer than a cell holds is cut at the limit and ends in a visible
// mark; the outcome names the component and the column in a warning.
//
// libxlsxwriter writes its file itself. The workbook is therefore made in a private temporary
// folder and its finished bytes are then streamed through safe_write::Write_File, so the named
// file is replaced whole or not at all, by the same routine as every other save.

#include <cstddef>
#include <filesystem>
#include <vector>

#include "export/export_outcome.h"

struct Result_Table;

// What a sheet holds: Excel's limits; tests make them small.
struct Xlsx_Limits {
    std::size_t Rows_Per_Sheet = 1'048'576;   // the header row included
    std::size_t Text_Length = 32'767;         // UTF-16 units, as Excel counts
};

// Not written: the old file as it was and nothing left behind, with the reason when known.
Export_Outcome Export_Xlsx(const std::filesystem::path& file, const std::vector<Result_Table>& sheets,
                           const Xlsx_Limits& limits = {});

// The mark that ends a text cut at the cell's limit.
inline constexpr const char* Cut_Text_Mark = "…（已截断）";
