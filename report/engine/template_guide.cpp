#include "report/engine/template_guide.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString Template_Guide_Path(const QString& executable_dir)
{
    const QString installed_beside =
        QDir::cleanPath(QDir(executable_dir).filePath(QStringLiteral("../share/doc/corvane/template-format.md")));
    for (const QString& candidate : {installed_beside, QStringLiteral(CORVANE_GUIDE_IN_SOURCE)})
        if (QFileInfo(candidate).isFile())
            return candidate;
    return QStringLiteral(CORVANE_GUIDE_INSTALLED);
}

QString Template_Guide_Path()
{
    return Template_Guide_Path(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString());
}
