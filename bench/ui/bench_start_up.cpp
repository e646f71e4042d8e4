// Start-up to the main window mapped, each run a fresh process: the program against a bare main
// window holding one Chinese label in the same application style (the fonts any Chinese window
// loads), and an empty main window. Run under a real display (DISPLAY and QT_QPA_PLATFORM=xcb)
// for the figures; under ctest the offscreen platform only shows that it works.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <filesystem>

extern char** environ;

namespace {

void Start(benchmark::State& state, const char* mode)
{
    // The working folder holds the report templates, as the program's own folder does; the
    // settings file is written there on the first run.
    QTemporaryDir folder;
    std::filesystem::copy(CORVANE_SOURCE_DIR "/Report", folder.filePath(QStringLiteral("Report")).toStdString(),
                          std::filesystem::copy_options::recursive);
    for (auto _ : state) {
        char* const arguments[] = {const_cast<char*>(CORVANE_START_UP_CHILD), const_cast<char*>(mode), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.path().toLocal8Bit().constData());
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, CORVANE_START_UP_CHILD, &actions, nullptr, arguments, environ) != 0
            || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("start-up failed");
        posix_spawn_file_actions_destroy(&actions);
    }
}

void Start_Up_To_Window_Mapped(benchmark::State& state) { Start(state, "corvane"); }
void Baseline_Window_With_Chinese_Label(benchmark::State& state) { Start(state, "label"); }
void Bare_Main_Window(benchmark::State& state) { Start(state, "bare"); }

BENCHMARK(Start_Up_To_Window_Mapped)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Baseline_Window_With_Chinese_Label)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Bare_Main_Window)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
