#pragma once
// The Qt window behind Dialog_Service::Begin_Progress: a progress dialog with a cancel button that
// appears only when the work lasts longer than about half a second. A progress window never
// covers a message box or question: while a box is open (Progress_Windows_Held) every progress
// window is hidden and none appears; they come back when the last box is closed.

#include <QString>
#include <memory>

#include "dialogs/dialog_service.h"

std::unique_ptr<Progress> Make_Progress_Window(QWidget* parent, const QString& label);

// Whether a window is one of the progress windows (a box is never parented to one).
bool Is_Progress_Window(const QWidget* window);

// Held for as long as a box is open: hides the progress windows and keeps new ones from showing.
class Progress_Windows_Held {
public:
    Progress_Windows_Held();
    ~Progress_Windows_Held();
    Progress_Windows_Held(const Progress_Windows_Held&) = delete;
    Progress_Windows_Held& operator=(const Progress_Windows_Held&) = delete;
};
