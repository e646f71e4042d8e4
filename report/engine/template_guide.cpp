#include "report/engine/template_guide.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString Template_Guide_Path(const QString& executable_dir)
{
    // Installed on Linux: <prefix>/share/doc/corvane beside <prefix>/bin.
    const QString installed_beside =
        QDir::cleanPath(QDir(executable_dir).filePath(QStringLiteral("../share/doc/corvane/template-format.md")));
    if (QFileInfo(installed_beside).isFile())
        return installed_beside;
    // The Windows program's folder holds docs/; a program run from a build folder inside the
    // source tree finds the tree's docs/ a few folders up.
    QDir folder(executable_dir);
    for (int level = 0; level < 6 && !executable_dir.isEmpty(); ++level) {
        const QString beside = folder.filePath(QStringLiteral("docs/template-format.md"));
        if (QFileInfo(beside).isFile())
            return QDir::cleanPath(beside);
        if (!folder.cdUp())
            break;
    }
    return QStringLiteral(CORVANE_GUIDE_INSTALLED);
}

QString Template_Guide_Path()
{
    return Template_Guide_Path(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString());
}
