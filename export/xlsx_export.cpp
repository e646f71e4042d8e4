#include "export/xlsx_export.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "export/result_tables.h"
#include "export/xlsx_check.h"
#include "platform/process_lock.h"
#include "platform/removal_on_signal.h"
#include "safe_write/safe_write.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Work_Folder_Prefix = "corvane-xlsx-";
constexpr std::string_view Owner_Lock_Name = "owner.lock";

// Removes the work folders that processes which have ended left under `base` (a process killed
// outright cleans up nothing). A folder is in use while its owner holds the lock in it; a folder
// whose lock is not there yet is being made and is left alone.
void Remove_Stale_Folders(const fs::path& base)
{
    std::error_code error;
    std::vector<fs::path> stale;
    for (fs::directory_iterator entry(base, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.compare(0, Work_Folder_Prefix.size(), Work_Folder_Prefix) != 0 ||
            !fs::is_directory(entry->symlink_status(error)))
            continue;
        const fs::path lock_file = entry->path() / Owner_Lock_Name;
        if (!fs::exists(lock_file, error))
            continue;
        if (const Process_Lock lock(lock_file); lock.Held())
            stale.push_back(entry->path());
    }
    for (const fs::path& folder : stale)
        fs::remove_all(folder, error);
}

// A folder of our own under the system's temporary folder, removed with everything in it: when
// the export ends, when a signal ends the process, or by the next export after a kill.
class Private_Folder {
public:
    Private_Folder()
    {
        std::error_code error;
        Base = fs::temp_directory_path(error);
        if (error)
            return;
        Remove_Stale_Folders(Base);
        std::random_device seed;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const fs::path candidate = Base / (std::string(Work_Folder_Prefix) + std::to_string(seed()));
            if (!fs::create_directory(candidate, error) || error)   // false when it exists already
                continue;
            fs::permissions(candidate, fs::perms::owner_all, error);
            Lock = std::make_unique<Process_Lock>(candidate / Owner_Lock_Name);
            if (!Lock->Held()) {   // another export took it for a dead one's
                fs::remove_all(candidate, error);
                continue;
            }
            Path = candidate;
            Workbook = candidate / "book.xlsx";
            Signals = std::make_unique<Removal_On_Signal>(Path, std::vector<fs::path>{Workbook, Path / Owner_Lock_Name});
            return;
        }
    }
    ~Private_Folder()
    {
        Signals.reset();
        Lock.reset();
        std::error_code error;
        if (!Path.empty())
            fs::remove_all(Path, error);
    }
    fs::path Base;       // the system's temporary folder, empty when there is none
    fs::path Path;       // empty when none could be made
    fs::path Workbook;   // where libxlsxwriter writes the workbook

private:
    std::unique_ptr<Process_Lock> Lock;
    std::unique_ptr<Removal_On_Signal> Signals;
};

// libxlsxwriter prints numbers and widths with the C library's printf, which follows LC_NUMERIC:
// under a decimal-comma locale it would write "73,8", which is no number in the file's XML.
// While the workbook is made the numeric locale is "C"; the user's comes back afterwards.
class C_Numbers {
public:
    C_Numbers()
    {
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        Previous = current ? current : "C";
        std::setlocale(LC_NUMERIC, "C");
    }
    ~C_Numbers() { std::setlocale(LC_NUMERIC, Previous.c_str()); }
    C_Numbers(const C_Numbers&) = delete;
    C_Numbers& operator=(const C_Numbers&) = delete;

private:
    std::string Previous;
};

std::size_t Utf8_Length(unsigned char lead)
{
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The width of a UTF-8 text in digit widths: a character from the CJK ranges on takes two.
double Display_Width(std::string_view text)
{
    double width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8_Length(static_cast<unsigned char>(text[i]));
        width += length >= 3 ? 2 : 1;
        i += length;
    }
    return width;
}

// The length of the longest start of a UTF-8 text that fits in limit UTF-16 units (a character
// beyond the basic plane takes two), cut between characters; text.size() when all of it fits.
std::size_t Fitting_Prefix(std::string_view text, std::size_t limit)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8_Length(static_cast<unsigned char>(text[i]));
        units += length == 4 ? 2 : 1;
        if (units > limit)
            return i;
        i += length;
    }
    return text.size();
}

std::size_t Utf16_Units(std::string_view text)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size(); i += Utf8_Length(static_cast<unsigned char>(text[i])))
        units += Utf8_Length(static_cast<unsigned char>(text[i])) == 4 ? 2 : 1;
    return units;
}

// The reason for a failure of libxlsxwriter, in the program's words.
std::string Library_Reason(lxw_error error, const fs::path& temporary)
{
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return "内存不足";
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return "临时文件夹[" + temporary.string() + "]中的工作文件写入失败（空间已满或不可写）";
    default:
        return std::string("表格库错误：") + lxw_strerror(error);
    }
}

class Sheet_Writer {
public:
    Sheet_Writer(lxw_workbook& workbook, lxw_format* bold, const Xlsx_Limits& limits, Export_Outcome& outcome)
        : Workbook(workbook), Bold(bold), Limits(limits), Outcome(outcome)
    {
    }

    lxw_error Write(const Result_Table& table)
    {
        Table = &table;
        Sheet_Count = 0;
        lxw_error error = Next_Sheet();
        table.For_Each_Row([&](const Result_Row& row) {
            if (error == LXW_NO_ERROR && Row_Number + 1 >= std::max<std::size_t>(Limits.Rows_Per_Sheet, 2))
                error = Next_Sheet();   // this sheet is full
            if (error != LXW_NO_ERROR)
                return;
            ++Row_Number;
            for (std::size_t column = 0; error == LXW_NO_ERROR && column < row.size(); ++column)
                error = Write_Cell(row, column);
        });
        return error;
    }

private:
    // A sheet of the table's name ("测区", then "测区 (2)", …) with the header row.
    lxw_error Next_Sheet()
    {
        ++Sheet_Count;
        std::string name(Table->Name);
        if (Sheet_Count > 1)
            name += " (" + std::to_string(Sheet_Count) + ")";
        Sheet = workbook_add_worksheet(&Workbook, name.c_str());
        if (Sheet == nullptr)
            return LXW_ERROR_MEMORY_MALLOC_FAILED;
        Row_Number = 0;
        for (std::size_t column = 0; column < Table->Columns.size(); ++column) {
            const auto c = static_cast<lxw_col_t>(column);
            const Result_Column& title = Table->Columns[column];
            // Wide enough for the bold title and the values expected, with a little room.
            const double width = std::max(title.Width, Display_Width(title.Title)) + 2;
            if (const lxw_error error = worksheet_set_column(Sheet, c, c, width, nullptr))
                return error;
            if (const lxw_error error = worksheet_write_string(Sheet, 0, c, std::string(title.Title).c_str(), Bold))
                return error;
        }
        worksheet_freeze_panes(Sheet, 1, 0);
        return LXW_NO_ERROR;
    }

    lxw_error Write_Cell(const Result_Row& row, std::size_t column)
    {
        const Result_Cell& cell = row[column];
        const auto r = static_cast<lxw_row_t>(Row_Number);
        const auto c = static_cast<lxw_col_t>(column);
        if (cell.Number)
            return worksheet_write_number(Sheet, r, c, *cell.Number, nullptr);
        if (cell.Text.empty())
            return LXW_NO_ERROR;
        if (Fitting_Prefix(cell.Text, Limits.Text_Length) == cell.Text.size())
            return worksheet_write_string(Sheet, r, c, cell.Text.c_str(), nullptr);
        const std::size_t mark_units = std::min(Utf16_Units(Cut_Text_Mark), Limits.Text_Length);
        std::string cut = cell.Text.substr(0, Fitting_Prefix(cell.Text, Limits.Text_Length - mark_units)) + Cut_Text_Mark;
        Warn_Cut(row, column);
        return worksheet_write_string(Sheet, r, c, cut.c_str(), nullptr);
    }

    // Once per component and column: the area sheet repeats a name on every row.
    void Warn_Cut(const Result_Row& row, std::size_t column)
    {
        const std::string& name = Table->Name_Column < row.size() ? row[Table->Name_Column].Text : std::string();
        if (!Warned.insert({name, column}).second)
            return;
        const std::size_t shown = Fitting_Prefix(name, 20);
        const std::string named = name.substr(0, shown) + (shown < name.size() ? "…" : "");
        Outcome.Warnings.push_back("构件[" + named + "]的“" + std::string(Table->Columns[column].Title) + "”超过" +
                                   std::to_string(Limits.Text_Length) + "个字符，Excel文件中只保留其开头（CSV文件保留全文）");
    }

    lxw_workbook& Workbook;
    lxw_format* Bold;
    const Xlsx_Limits& Limits;
    Export_Outcome& Outcome;
    const Result_Table* Table = nullptr;
    lxw_worksheet* Sheet = nullptr;
    std::size_t Row_Number = 0, Sheet_Count = 0;
    std::set<std::pair<std::string, std::size_t>> Warned;
};

}  // namespace

Export_Outcome Export_Xlsx(const fs::path& file, const std::vector<Result_Table>& sheets, const Xlsx_Limits& limits)
{
    Export_Outcome outcome;
    const Private_Folder folder;
    if (folder.Path.empty()) {
        outcome.Reason = folder.Base.empty() ? "没有可用的临时文件夹"
                                             : "无法在临时文件夹[" + folder.Base.string() + "]中建立工作文件夹";
        return outcome;
    }
    const fs::path& work = folder.Workbook;
    {
        const C_Numbers c_numbers;
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;   // rows go to disk as written: any number of areas
        options.use_zip64 = LXW_TRUE;
        std::string tmpdir = folder.Path.string();
        options.tmpdir = tmpdir.data();
        lxw_workbook* workbook = workbook_new_opt(work.string().c_str(), &options);
        if (workbook == nullptr) {
            outcome.Reason = Library_Reason(LXW_ERROR_CREATING_XLSX_FILE, folder.Base);
            return outcome;
        }
        lxw_format* bold = workbook_add_format(workbook);
        format_set_bold(bold);
        Sheet_Writer writer(*workbook, bold, limits, outcome);
        lxw_error error = LXW_NO_ERROR;
        for (const Result_Table& table : sheets)
            if (error == LXW_NO_ERROR)
                error = writer.Write(table);
        // Closing writes the file and frees the workbook in every case.
        const lxw_error closed = workbook_close(workbook);
        if (error == LXW_NO_ERROR)
            error = closed;
        if (error != LXW_NO_ERROR) {
            outcome.Reason = Library_Reason(error, folder.Base);
            outcome.Warnings.clear();
            return outcome;
        }
    }
    // The library does not see its own temporary writes fail; a cut sheet shows in the file.
    if (!Worksheets_Are_Whole(work)) {
        outcome.Reason = Library_Reason(LXW_ERROR_CREATING_TMPFILE, folder.Base);
        outcome.Warnings.clear();
        return outcome;
    }
    outcome.Written = safe_write::Write_File(file, [&work](std::ostream& out) {
        std::ifstream in(work, std::ios::binary);
        if (!in.is_open())
            return false;
        out << in.rdbuf();
        return static_cast<bool>(out) && !in.bad();
    });
    if (!outcome.Written)
        outcome.Warnings.clear();
    return outcome;
}
