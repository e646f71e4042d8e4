#pragma once
// The start-up question about unsaved work that a run which did not end normally left behind.

class TMain_Form;

// For each recovery file left behind: asks "上次运行未正常结束，是否恢复未保存的工程？" (Yes/No),
// naming the project it holds (工程名称, number of components, the time it was last written).
// Yes loads it as the open command would; the window's own recovery file then holds the work and
// the old file goes. No, or a file that does not load (the open command's failure message is
// shown), keeps the file aside under a dated name: nothing is deleted by a wrong answer.
// Two projects are never merged: once one is restored, each further one is offered on its own,
// to be restored after the restored one has been saved (the save command) and the window emptied;
// without that save it is kept aside like a No.
void Offer_Recovery(TMain_Form& form);
