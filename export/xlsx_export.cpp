#include "export/xlsx_export.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "export/result_tables.h"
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
        const fs::path base = fs::temp_directory_path(error);
        if (error)
            return;
        Remove_Stale_Folders(base);
        std::random_device seed;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const fs::path candidate = base / (std::string(Work_Folder_Prefix) + std::to_string(seed()));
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
    fs::path Path;       // empty when none could be made
    fs::path Workbook;   // where libxlsxwriter writes the workbook

private:
    std::unique_ptr<Process_Lock> Lock;
    std::unique_ptr<Removal_On_Signal> Signals;
};

// The width of a UTF-8 text in digit widths: a character from the CJK ranges on takes two.
double Display_Width(std::string_view text)
{
    double width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        width += length >= 3 ? 2 : 1;
        i += length;
    }
    return width;
}

bool Write_Sheet(lxw_workbook& workbook, const Result_Table& table, lxw_format* bold)
{
    lxw_worksheet* sheet = workbook_add_worksheet(&workbook, std::string(table.Name).c_str());
    if (sheet == nullptr)
        return false;
    bool ok = true;
    for (std::size_t column = 0; column < table.Columns.size(); ++column) {
        const auto c = static_cast<lxw_col_t>(column);
        // Wide enough for the bold title and the values expected, with a little room.
        const double width = std::max(table.Columns[column].Width, Display_Width(table.Columns[column].Title)) + 2;
        ok = ok && worksheet_set_column(sheet, c, c, width, nullptr) == LXW_NO_ERROR;
        ok = ok && worksheet_write_string(sheet, 0, c, std::string(table.Columns[column].Title).c_str(), bold)
                       == LXW_NO_ERROR;
    }
    worksheet_freeze_panes(sheet, 1, 0);
    lxw_row_t row_number = 0;
    table.For_Each_Row([&](const Result_Row& row) {
        ++row_number;
        for (std::size_t column = 0; ok && column < row.size(); ++column) {
            const Result_Cell& cell = row[column];
            const auto c = static_cast<lxw_col_t>(column);
            if (cell.Number)
                ok = worksheet_write_number(sheet, row_number, c, *cell.Number, nullptr) == LXW_NO_ERROR;
            else if (!cell.Text.empty())
                ok = worksheet_write_string(sheet, row_number, c, cell.Text.c_str(), nullptr) == LXW_NO_ERROR;
        }
    });
    return ok;
}

}  // namespace

bool Export_Xlsx(const fs::path& file, const std::vector<Result_Table>& sheets)
{
    const Private_Folder folder;
    if (folder.Path.empty())
        return false;
    const fs::path& work = folder.Workbook;

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;   // rows go to disk as written: any number of areas
    options.use_zip64 = LXW_TRUE;
    std::string tmpdir = folder.Path.string();
    options.tmpdir = tmpdir.data();
    lxw_workbook* workbook = workbook_new_opt(work.string().c_str(), &options);
    if (workbook == nullptr)
        return false;
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    bool ok = true;
    for (const Result_Table& table : sheets)
        ok = ok && Write_Sheet(*workbook, table, bold);
    // Closing writes the file and frees the workbook in every case.
    ok = workbook_close(workbook) == LXW_NO_ERROR && ok;
    if (!ok)
        return false;

    return safe_write::Write_File(file, [&work](std::ostream& out) {
        std::ifstream in(work, std::ios::binary);
        if (!in.is_open())
            return false;
        out << in.rdbuf();
        return static_cast<bool>(out) && !in.bad();
    });
}
