#pragma once
// Result tables as an Excel workbook through libxlsxwriter: one sheet per table, the header row
// bold and frozen, column widths that fit Chinese text, numbers stored as numbers.
//
// libxlsxwriter writes its file itself. The workbook is therefore made in a private temporary
// folder and its finished bytes are then streamed through safe_write::Write_File, so the named
// file is replaced whole or not at all, by the same routine as every other save.

#include <filesystem>
#include <vector>

struct Result_Table;

// False, with the old file as it was and nothing left behind, on any failure.
bool Export_Xlsx(const std::filesystem::path& file, const std::vector<Result_Table>& sheets);
