/*
 * Keeps a copy of the changing project on disk under a slot this process has locked. A change
 * starts a timer, the timer leads to Write_Now, and that turns the project into bytes on the
 * calling thread and gives them to a worker. The worker's result returns as a queued call to
 * Written, which reports a failure. An empty Path_ means there is no slot, and the writing methods
 * then do nothing. Leftovers should be asked for before the first write, because it lists any file
 * in this process's own slot as one left behind.
 */
#include "ui/recovery/recovery_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <ostream>
#include <streambuf>
#include <system_error>

#include "dialogs/dialog_service.h"
#include "model/rebound_project.h"
#include "safe_write/safe_write.h"
#include "platform/process_lock.h"

namespace fs = std::filesystem;

namespace {

// A stream buffer that appends everything written to a string.
class String_Sink : public std::streambuf {
public:
    // The string is borrowed, not copied, and must outlive the sink.
    explicit String_Sink(std::string& bytes) : Bytes(bytes) {}

protected:
    // The buffer has no put area, so every single character written arrives here. An end-of-file
    // value carries no character; not_eof turns it into a result that means success.
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            Bytes.push_back(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        Bytes.append(s, static_cast<std::size_t>(n));
        return n;
    }

private:
    std::string& Bytes;
};

// The reason in the user's words for the common cases, else in the system's.
QString Reason_Text(int error)
{
    switch (error) {
    case EROFS: return QStringLiteral("只读的文件系统");
    case EACCES:
    case EPERM: return QStringLiteral("没有写入权限");
    case ENOSPC: return QStringLiteral("磁盘已满");
#ifdef EDQUOT
    // Not every platform defines this error, hence the guard.
    case EDQUOT: return QStringLiteral("超出磁盘配额");
#endif
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

}  // namespace

fs::path Recovery_File::Slot_File(const fs::path& dir, int slot)
{
    return dir / (slot == 1 ? std::string("Recovery.prj") : "Recovery." + std::to_string(slot) + ".prj");
}

// An empty folder makes Slot_File return the bare name, so the argument must be a file name
// without its folder.
bool Recovery_File::Is_Slot_Name(const fs::path& file_name)
{
    for (int slot = 1; slot <= Slot_Count; ++slot) {
        const fs::path slot_name = Slot_File({}, slot);
        if (file_name == slot_name || file_name == (fs::path(slot_name) += ".lock"))
            return true;
    }
    return false;
}

Recovery_File::Recovery_File(const Rebound_Project& project, const fs::path& setting_dir)
    : Project(project), Dir(setting_dir)
{
    Timer.setSingleShot(true);
    connect(&Timer, &QTimer::timeout, this, [this] { Write_When_Free(); });

    if (Dir.empty())
        return;   // no application directory: nothing to recover into
    std::error_code error;
    fs::create_directories(Dir, error);
    // The first slot whose lock can be had is taken, and a held Lock ends the loop. With slots 1
    // and 2 in use, this process gets Recovery.3.prj.
    for (int slot = 1; slot <= Slot_Count && !Lock; ++slot) {
        auto lock = std::make_unique<Process_Lock>(fs::path(Slot_File(Dir, slot)) += ".lock");
        if (lock->Held()) {
            Lock = std::move(lock);
            Path_ = Slot_File(Dir, slot);
        }
    }
    // A folder that takes no new file (read-only, a read-only mount, no permission) holds no
    // recovery file, whatever lock files an earlier run left in it.
    const int refusal = Why_Not_Writable(Dir);
    if (refusal != 0) {
        Trace("Recovery: the Setting folder %s cannot be written (%s); no recovery file is written.",
              Dir.string().c_str(), std::strerror(refusal));
        Unprotected = QStringLiteral("设置文件夹[%1]无法写入（%2），不能保存恢复文件。")
                          .arg(QString::fromStdU16String(Dir.u16string()), Reason_Text(refusal));
        // The loop may have taken a slot through an existing lock file. Giving it up here turns
        // off all later writing and frees the slot.
        Path_.clear();
        Lock.reset();
    } else if (!Lock) {
        Trace("Recovery: every recovery slot under the Setting folder is taken; no recovery file is written.");
        Unprotected = QStringLiteral("已有%1个程序使用同一设置文件夹，没有空闲的恢复文件。").arg(Slot_Count);
    }
}

int Recovery_File::Why_Not_Writable(const fs::path& dir)
{
    // A probe file of this process's own, created exclusively and removed at once.
    const fs::path probe = dir / (".write-test-" + std::to_string(QCoreApplication::applicationPid()));
    // Cleared first, so that a failure that sets no error number is not reported with an old one;
    // EACCES stands in for it.
    errno = 0;
    std::FILE* file = std::fopen(probe.string().c_str(), "wbx");
    if (file == nullptr)
        return errno != 0 ? errno : EACCES;
    std::fclose(file);
    std::error_code error;
    fs::remove(probe, error);
    return 0;
}

void Recovery_File::Tell_If_Unprotected()
{
    // Told keeps repeated failures from raising a message after each write.
    if (Unprotected.isEmpty() || Told)
        return;
    Told = true;
    Dialogs().Message(Unprotected + QStringLiteral("本次运行中未保存的工作在程序意外退出时将无法恢复，请及时保存工程。"));
}

void Recovery_File::Written(bool succeeded)
{
    if (succeeded || Path_.empty())
        return;
    // The writer answers only yes or no, so the folder is probed again to find a reason. If the
    // probe succeeds, a general reason is given instead.
    const int refusal = Why_Not_Writable(Dir);
    const std::string why = refusal != 0 ? std::strerror(refusal)
                                         : "the file system refused the write (full disk, quota or the file itself)";
    Trace("Recovery: the recovery file %s could not be written: %s.", Path_.string().c_str(), why.c_str());
    Unprotected = QStringLiteral("恢复文件[%1]无法写入（%2）。")
                      .arg(QString::fromStdU16String(Path_.u16string()),
                           refusal != 0 ? Reason_Text(refusal) : QStringLiteral("磁盘已满或文件无法写入"));
    Tell_If_Unprotected();
}

Recovery_File::~Recovery_File()
{
    // An active timer means a change that has not been written. The worker uses this object, so it
    // must finish before the members go; exceptions stop here because a destructor must not let
    // them out.
    try {
        if (Timer.isActive())
            Write_Now();
        Wait();
    } catch (...) {
    }
}

void Recovery_File::Set_Delay(int milliseconds)
{
    Delay_Ms = milliseconds;
}

void Recovery_File::Project_Changed()
{
    // A running timer is not restarted, or steady typing would put off the write forever. With the
    // default delay, changes at 0, 1 and 2 seconds are written together at about 3 seconds.
    if (!Path_.empty() && !Timer.isActive())
        Timer.start(Delay_Ms);
}

// The timer never waits for a slow disk: while the last write is still going, it looks again soon.
void Recovery_File::Write_When_Free()
{
    // The future is invalid before the first write and after Wait() has collected a result;
    // wait_for may not be called on it then.
    if (In_Flight.valid() && In_Flight.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        Timer.start(Busy_Retry_Ms);
        return;
    }
    Write_Now();
}

bool Recovery_File::Write_Now()
{
    Timer.stop();
    if (Path_.empty())
        return false;
    Wait();   // one write at a time, in order
    auto bytes = std::make_shared<std::string>();
    // An eighth more than last time: after 8,000,000 bytes, room for 9,000,000 is reserved.
    bytes->reserve(Last_Size + Last_Size / 8);   // no regrowing copies of a large project
    {
        String_Sink sink(*bytes);
        std::ostream out(&sink);
        // Nothing has touched the disk yet, so an earlier recovery file stays as it was.
        if (!Project.Save(out))
            return false;
    }
    Last_Size = bytes->size();
    // The window hears how the write went once it is done, on its own thread.
    In_Flight = std::async(std::launch::async, [this, path = Path_, bytes] {
        // The worker has its own copy of the path and a share in the bytes, and does not read the
        // project, which may change meanwhile.
        const bool written = safe_write::Write_File(path, *bytes);
        QMetaObject::invokeMethod(this, [this, written] { Written(written); }, Qt::QueuedConnection);
        return written;
    });
    return true;
}

bool Recovery_File::Wait()
{
    if (In_Flight.valid()) {
        // get() can be called only once per write, so its result is kept for later calls. Before
        // the first write the answer is true.
        Last_Written = In_Flight.get();
    }
    return Last_Written;
}

void Recovery_File::Discard()
{
    // Stopping the timer and waiting come before the removal; otherwise a write still under way
    // could put the file back. The slot stays locked for the next change.
    Timer.stop();
    Wait();
    std::error_code error;
    if (!Path_.empty())
        fs::remove(Path_, error);
}

std::vector<fs::path> Recovery_File::Leftovers()
{
    std::vector<fs::path> files;
    std::error_code error;
    for (int slot = 1; slot <= Slot_Count && !Dir.empty(); ++slot) {
        const fs::path file = Slot_File(Dir, slot);
        if (!fs::is_regular_file(file, error))
            continue;
        if (file == Path_) {
            files.push_back(file);   // our own slot: its last holder is gone
            continue;
        }
        // Locks are tried only for files that exist, so unused slots get no lock file. A second
        // call without Release_Leftovers() would leave out the files locked by the first.
        auto lock = std::make_unique<Process_Lock>(fs::path(file) += ".lock");
        if (!lock->Held())
            continue;   // a running program's own file
        Leftover_Locks.push_back(std::move(lock));
        files.push_back(file);
    }
    return files;
}

void Recovery_File::Release_Leftovers()
{
    Leftover_Locks.clear();
}

fs::path Recovery_File::Keep_Aside(const fs::path& file)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    const fs::path base = file.parent_path() / ("Recovery_" + stamp.toStdString());
    std::error_code error;
    // Files kept within the same second get a number: the first has none, the next ends in
    // "_2.prj", up to "_999.prj".
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = base;
        aside += (n == 1 ? std::string() : "_" + std::to_string(n)) + ".prj";
        // Checked because a rename can replace an existing file. symlink_status also notices a
        // link whose target is gone.
        if (fs::exists(fs::symlink_status(aside, error)))
            continue;
        fs::rename(file, aside, error);
        return error ? fs::path() : aside;
    }
    return {};
}
