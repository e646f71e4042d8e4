/*
 * Makes the first installed face of a fixed preference list, at 9 points, the application's
 * default font; with none installed, the font stays as it was.
 */
#include "ui/app_style.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

void Apply_App_Style(QApplication& application)
{
    const QStringList families = QFontDatabase::families();
    for (const char* name : {"Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Micro Hei", "Microsoft YaHei"}) {
        const QString family = QString::fromUtf8(name);
        if (families.contains(family)) {
            QFont font(family);
            font.setPointSize(9);
            application.setFont(font);
            return;
        }
    }
}
