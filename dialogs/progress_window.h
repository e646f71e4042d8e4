#pragma once
// The Qt window behind Dialog_Service::Begin_Progress: a progress dialog with a cancel button that
// appears only when the work lasts longer than about half a second.

#include <QString>
#include <memory>

#include "dialogs/dialog_service.h"

std::unique_ptr<Progress> Make_Progress_Window(QWidget* parent, const QString& label);
