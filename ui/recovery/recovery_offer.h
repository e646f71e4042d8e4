#pragma once
// The start-up question about unsaved work that a run which did not end normally left behind.

class TMain_Form;

// For each recovery file left behind: asks "上次运行未正常结束，是否恢复未保存的工程？" (Yes/No).
// Yes loads it as the open command would; the window's own recovery file then holds the work and
// the old file goes. No, or a file that does not load (the open command's failure message is
// shown), keeps the file aside under a dated name: nothing is deleted by a wrong answer.
void Offer_Recovery(TMain_Form& form);
