#pragma once
// What a file dialog proposes when it opens: each kind of file (told apart by the dialog's
// filter) its own last chosen file, so saving a chart picture does not make the next PDF export
// propose the picture's name. A kind not chosen yet opens in the folder of the last choice of any
// kind, without a name.

#include <QHash>
#include <QString>

class File_Dialog_Memory {
public:
    struct Proposal {
        QString Folder;   // empty: the dialog's own choice
        QString File;     // a full path to select; empty: no name proposed
    };
    Proposal Propose(const QString& filter) const;
    void Remember(const QString& filter, const QString& chosen_file);

private:
    QHash<QString, QString> Last_By_Kind;
    QString Last_Folder;
};
