/*
 * Streams a result table as CSV through one reused line buffer: the title line and then each row
 * are assembled in memory and written whole. A cell with a number goes to Put_Number, the others
 * to Put_Text, which passes them on to Put_Field for quoting. Export_Csv runs Write_Csv inside the
 * safe save and hands it the final stream state as the verdict.
 */
#include "export/csv_export.h"

#include <charconv>
#include <ostream>
#include <string>
#include <string_view>

#include "export/result_tables.h"
#include "safe_write/safe_write.h"

namespace {

void Put_Field(std::string& line, std::string_view text)
{
    // For example, the text 5" pipe comes out as "5"" pipe".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        line += text;
        return;
    }
    line += '"';
    for (const char c : text) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

void Put_Number(std::string& line, double value)
{
    // The shortest form of a double needs at most 24 characters, so to_chars cannot run out of
    // room here.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;   // shortest, "C" form
    line.append(digits, end);
}

// A typed text that a spreadsheet would take for a formula ("=HYPERLINK(…)", "@SUM(…)", "-2+3")
// or that it strips to one: a leading apostrophe keeps it text. The program's own texts ("-.-",
// "<60.1") never need it.
void Put_Text(std::string& line, const Result_Cell& cell)
{
    static constexpr std::string_view formula_starts = "=+-@\t\r";
    if (cell.Typed && !cell.Text.empty() && formula_starts.find(cell.Text.front()) != std::string_view::npos)
        Put_Field(line, "'" + cell.Text);
    else
        Put_Field(line, cell.Text);
}

}  // namespace

bool Write_Csv(std::ostream& out, const Result_Table& table)
{
    std::string line = "\xEF\xBB\xBF";
    for (std::size_t i = 0; i < table.Columns.size(); ++i) {
        if (i > 0)
            line += ',';
        Put_Field(line, table.Columns[i].Title);
    }
    line += "\r\n";
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    table.For_Each_Row([&](const Result_Row& row) {
        line.clear();
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                line += ',';
            if (row[i].Number)
                Put_Number(line, *row[i].Number);
            else
                Put_Text(line, row[i]);
        }
        line += "\r\n";
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
    });
    // A failed write leaves the stream in a failed state, so this one test covers the earlier rows
    // too.
    return static_cast<bool>(out);
}

bool Export_Csv(const std::filesystem::path& file, const Result_Table& table)
{
    return safe_write::Write_File(file, [&table](std::ostream& out) { return Write_Csv(out, table); });
}
