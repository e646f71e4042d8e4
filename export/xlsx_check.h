#pragma once
// A check of a finished workbook file. libxlsxwriter builds every sheet in temporary files whose
// writes it does not check: when the temporary folder fills up, it still closes the workbook
// "successfully" with its sheets cut short. This reads the file back and tells whether every
// sheet is whole.

#include <filesystem>

// True when each worksheet of the zip file inflates completely and ends with its closing tag.
// Also true for a file too large for this reader to look into (zip64 fields), which it trusts.
bool Worksheets_Are_Whole(const std::filesystem::path& workbook);
