#pragma once
// The application-wide look: a CJK sans-serif face for every window, so Chinese captions render
// the same on every machine.

class QApplication;

void Apply_App_Style(QApplication& application);
