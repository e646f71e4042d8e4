#include "ui/toolkit_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "dialogs/dialog_service.h"
#include "dialogs/file_dialog_texts.h"

bool Load_Toolkit_Translations(QCoreApplication& application)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    // qtbase holds every text of the widgets and of the print support the program uses.
    // A program shipped as one folder (the Windows one) brings them in its translations/ folder;
    // elsewhere they are the toolkit's own, in Qt's translations folder.
    auto* translator = new QTranslator(&application);
    const QString beside_program = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
    if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), beside_program) &&
        !translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        Trace("Qt translations qtbase_zh_CN not found in %s.",
              qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        delete translator;
        return false;
    }
    if (!QCoreApplication::installTranslator(translator))
        return false;
    Install_Missing_Toolkit_Texts(application);   // after Qt's: the few texts its catalogue lacks
    return true;
}
