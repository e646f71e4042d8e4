// The handler may only call what is safe in a signal handler: unlink, rmdir, sigaction and raise on
// names prepared beforehand in static storage.
#include "platform/removal_on_signal.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int Most_Files = 4;
constexpr std::size_t Name_Room = 4096;
constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int Signal_Count = sizeof Signals / sizeof Signals[0];

std::atomic<bool> In_Use{false};
char Folder[Name_Room];
char Files[Most_Files][Name_Room];
int File_Count = 0;
struct sigaction Previous[Signal_Count];

bool Copy_Name(char (&into)[Name_Room], const std::filesystem::path& name)
{
    const std::string text = name.string();
    if (text.size() >= Name_Room)
        return false;
    std::memcpy(into, text.c_str(), text.size() + 1);
    return true;
}

void Remove_And_End(int signal_number)
{
    for (int i = 0; i < File_Count; ++i)
        ::unlink(Files[i]);
    ::rmdir(Folder);
    // The signal is blocked while this runs: raised again under the action in force before, it
    // ends the process (or runs that handler) once this handler returns.
    for (int i = 0; i < Signal_Count; ++i)
        if (Signals[i] == signal_number)
            ::sigaction(signal_number, &Previous[i], nullptr);
    ::raise(signal_number);
}

}  // namespace

Removal_On_Signal::Removal_On_Signal(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& files)
{
    if (files.size() > Most_Files || In_Use.exchange(true))
        return;
    bool named = Copy_Name(Folder, folder);
    for (std::size_t i = 0; named && i < files.size(); ++i)
        named = Copy_Name(Files[i], files[i]);
    if (!named) {
        In_Use = false;
        return;
    }
    File_Count = static_cast<int>(files.size());
    struct sigaction action {};
    action.sa_handler = Remove_And_End;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < Signal_Count; ++i) {
        ::sigaction(Signals[i], nullptr, &Previous[i]);
        // A signal the process ignores stays ignored: it ends nothing.
        if (Previous[i].sa_handler != SIG_IGN)
            ::sigaction(Signals[i], &action, nullptr);
    }
    Armed = true;
}

Removal_On_Signal::~Removal_On_Signal()
{
    if (!Armed)
        return;
    for (int i = 0; i < Signal_Count; ++i)
        if (Previous[i].sa_handler != SIG_IGN)
            ::sigaction(Signals[i], &Previous[i], nullptr);
    In_Use = false;
}
