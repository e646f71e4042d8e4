#pragma once
// The recovery file: a copy of the unsaved project in the project file's own format, written a
// few seconds after a change to Setting/Recovery.prj, so that a crash or a power cut loses at
// most those seconds. Each running program holds a slot of its own (Recovery.prj, Recovery.2.prj,
// ...) under a lock the system drops when the program ends; a slot found free with a file in it
// was left by a run that did not end normally.
//
// The project's bytes are taken on the window's thread, which is quick; the file is written
// through safe_write by a worker thread, so a large project causes no pause in typing.

#include <QObject>
#include <QString>
#include <QTimer>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

class Process_Lock;
class Rebound_Project;

class Recovery_File : public QObject {
    Q_OBJECT
public:
    static constexpr int Default_Delay_Ms = 3000;
    static constexpr int Slot_Count = 32;

    Recovery_File(const Rebound_Project& project, const std::filesystem::path& setting_dir);
    ~Recovery_File() override;   // a change not yet written is written before the program goes

    // This program's recovery file; empty when every slot is taken or the Setting folder cannot
    // be written (nothing is written then).
    const std::filesystem::path& Path() const { return Path_; }

    // The project changed: it is written after the delay, counted from the first unwritten change.
    void Project_Changed();
    void Set_Delay(int milliseconds);
    bool Write_Pending() const { return Timer.isActive(); }
    // Takes the project's bytes now and hands them to the worker (false when there is no file to
    // write or the project could not be put into bytes); Wait() until they are on disk, true when
    // the last write handed over succeeded.
    bool Write_Now();
    bool Wait();
    // The project was saved, or the user chose to discard it: the file goes, until the next change.
    void Discard();

    // Once a run, a message that unsaved work is not protected, and why: no slot, a Setting
    // folder that cannot be written, or a write that failed (told when that write ends). Nothing
    // when the work is protected.
    void Tell_If_Unprotected();

    // The recovery files of runs that did not end normally. Their slots stay locked by this
    // program until Release_Leftovers(), so no other program starting now takes them up.
    std::vector<std::filesystem::path> Leftovers();
    void Release_Leftovers();

    // Renames a file to a dated name beside it ("Recovery_2024-03-07_10-15-00.prj"), so that it
    // is kept but never offered again; answers the new name, or empty when it could not be moved.
    static std::filesystem::path Keep_Aside(const std::filesystem::path& file);

    // True for the name of a slot's recovery file or of its lock ("Recovery.2.prj.lock"): files
    // this program writes and removes itself.
    static bool Is_Slot_Name(const std::filesystem::path& file_name);

private:
    static constexpr int Busy_Retry_Ms = 250;
    static std::filesystem::path Slot_File(const std::filesystem::path& dir, int slot);
    void Write_When_Free();
    void Written(bool succeeded);   // on the window's thread, after each write
    // Why no new file can be made in `dir` (an errno value), or 0 when one can.
    static int Why_Not_Writable(const std::filesystem::path& dir);

    const Rebound_Project& Project;
    std::filesystem::path Dir;
    std::filesystem::path Path_;
    std::unique_ptr<Process_Lock> Lock;
    std::vector<std::unique_ptr<Process_Lock>> Leftover_Locks;
    QTimer Timer;
    int Delay_Ms = Default_Delay_Ms;
    std::future<bool> In_Flight;
    std::size_t Last_Size = 0;   // of the last write's bytes
    bool Last_Written = true;    // whether the last write succeeded
    QString Unprotected;         // why unsaved work is not protected; empty while it is
    bool Told = false;           // the user has heard it
};
