#include "report/report_series.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Long enough for any real component name, short enough for every file system's name limit.
constexpr int Max_Name_Characters = 60;

QString File_Name_Part(const QString& text)
{
    QString part;
    for (const QChar c : text)
        part += c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c) ? QLatin1Char('_') : c;
    part = part.trimmed().left(Max_Name_Characters);
    // Windows drops trailing dots and blanks from a name.
    while (part.endsWith(QLatin1Char('.')) || part.endsWith(QLatin1Char(' ')))
        part.chop(1);
    return part;
}

}  // namespace

QString Series_Pdf_File(const QString& chosen_file, int position, const QString& component_name)
{
    const QFileInfo chosen(chosen_file);
    QString base = chosen.fileName();
    if (base.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        base.chop(4);
    QString name = base + QStringLiteral("-%1").arg(position, 3, 10, QLatin1Char('0'));
    const QString component = File_Name_Part(component_name);
    if (!component.isEmpty())
        name += QLatin1Char('-') + component;
    return QDir(chosen.path()).filePath(name + QStringLiteral(".pdf"));
}
