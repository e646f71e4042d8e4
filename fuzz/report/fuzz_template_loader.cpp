// Feeds arbitrary bytes to the report engine's template loader through a file, as the program
// loads templates, and checks that a refused file always says why.
#include <QGuiApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include "report/engine/report_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_template_loader";
    static char* argv[] = {name, nullptr};
    // Loading measures the template's fixed parts with its fonts, which needs a GUI application;
    // the offscreen platform gives it without a display.
    static const bool platform_chosen = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }();
    static QGuiApplication application(argc, argv);
    (void)platform_chosen;
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("模版"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    Report_Engine engine;
    if (engine.LoadFromFile(path)) {
        for (const QString& name : engine.Field_Names())
            if (!engine.FieldByName(name))
                std::abort();
    } else if (!engine.Last_Error().contains(path)) {
        std::abort();
    }
    return 0;
}
