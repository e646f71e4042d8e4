#pragma once
// A result table as CSV for spreadsheets: UTF-8 with a byte-order mark (so Excel reads Chinese
// text right), fields quoted as RFC 4180 asks (a field holding a comma, a quote, CR or LF is
// quoted, its quotes doubled), CRLF line ends, numbers with a decimal point whatever the locale.
// A typed text that begins with "=", "+", "-", "@", TAB or CR gets a leading "'", so that a
// spreadsheet shows it as text instead of running it as a formula.

#include <filesystem>
#include <iosfwd>

struct Result_Table;

// Writes the table on the stream; false when the stream fails.
bool Write_Csv(std::ostream& out, const Result_Table& table);
// Replaces the file through the safe save; false (the old file as it was) on failure.
bool Export_Csv(const std::filesystem::path& file, const Result_Table& table);
