/*
 * Keeps the last chosen path per filter string and works out the proposed folder from that path on
 * each call.
 */
#include "dialogs/file_dialog_memory.h"

#include <QFileInfo>

File_Dialog_Memory::Proposal File_Dialog_Memory::Propose(const QString& filter) const
{
    if (const auto known = Last_By_Kind.constFind(filter); known != Last_By_Kind.constEnd())
        return {QFileInfo(*known).absolutePath(), *known};
    return {Last_Folder, {}};
}

void File_Dialog_Memory::Remember(const QString& filter, const QString& chosen_file)
{
    // An empty choice would otherwise overwrite the remembered path and folder.
    if (chosen_file.isEmpty())
        return;
    Last_By_Kind.insert(filter, chosen_file);
    Last_Folder = QFileInfo(chosen_file).absolutePath();
}
