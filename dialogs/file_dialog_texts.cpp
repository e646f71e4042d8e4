/*
 * Fills two gaps in Qt's file dialog: a translator answers a handful of source texts from a table,
 * and a proxy model rewrites two columns of the file list. The translator serves the whole
 * application, the proxy one dialog. Each passes on whatever it does not handle, and each is owned
 * by the object it is installed on.
 */
#include "dialogs/file_dialog_texts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QTranslator>
#include <cstring>

namespace {

// The file kinds of QAbstractFileIconProvider::type(), missing from Qt 6.4's Chinese catalogue.
struct Missing_Text {
    const char* Source;
    const char* Chinese;
};
const Missing_Text File_Kinds[] = {
    {"Folder", "文件夹"}, {"Drive", "驱动器"},   {"File", "文件"},  {"%1 File", "%1 文件"},
    {"Alias", "别名"},    {"Shortcut", "快捷方式"}, {"Unknown", "未知"},
};

class Missing_Toolkit_Texts final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (context == nullptr || source == nullptr || std::strcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        for (const Missing_Text& text : File_Kinds)
            if (std::strcmp(source, text.Source) == 0)
                return QString::fromUtf8(text.Chinese);
        // A null string makes Qt go on to the translators installed earlier; an empty but non-null
        // one would end the search.
        return {};
    }
    // The base class has loaded no catalogue and would report empty, and Qt would then send no
    // language change event.
    bool isEmpty() const override { return false; }
};

// The file list of the dialog with its size and date columns written in the dialog's locale
// rather than the system's.
class Chinese_File_Columns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Other roles, such as icons and alignment, pass through unchanged.
        if (role != Qt::DisplayRole || files == nullptr || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        switch (index.column()) {
        case 1:   // size; none for a folder
            return files->isDir(source) ? QVariant(QString()) : QVariant(chinese.formattedDataSize(files->size(source)));
        case 3:   // date modified
            return chinese.toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

}  // namespace

void Install_Missing_Toolkit_Texts(QCoreApplication& application)
{
    QCoreApplication::installTranslator(new Missing_Toolkit_Texts(&application));
}

void Give_Chinese_File_Columns(QFileDialog& dialog)
{
    dialog.setLocale(QLocale(QLocale::Chinese, QLocale::China));
    // Qt ignores a proxy model while the dialog is native, so the non-native option has to be set
    // before this call. The dialog sets its own file model as the proxy's source.
    dialog.setProxyModel(new Chinese_File_Columns(&dialog));
}
