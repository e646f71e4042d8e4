#pragma once
// Line edits that show stored texts. By default a QLineEdit cuts its text to 32,767 characters,
// and the cut text would then be written back by the next save; a stored text may be of any
// length the file holds, so these edits take any length.

#include <QLineEdit>
#include <limits>

inline void Allow_Any_Length(QLineEdit* edit)
{
    edit->setMaxLength(std::numeric_limits<int>::max());
}
