#pragma once
// What Qt's own file dialog lacks in Chinese: Qt 6.4 asks for the file kinds ("Folder", "Drive",
// …) under a context its Chinese catalogue does not have, and its file list writes sizes and
// dates in the system's locale ("1,50 KiB" under de_DE, "bytes" under English). The program
// supplies the few texts in a small translation of its own, installed after Qt's, and shows the
// dialog's size and date columns in Chinese.

class QCoreApplication;
class QFileDialog;

// Installs the missing texts; call after Qt's own translations are installed.
void Install_Missing_Toolkit_Texts(QCoreApplication& application);

// Gives a Qt file dialog the Chinese locale and its file list Chinese sizes and dates.
void Give_Chinese_File_Columns(QFileDialog& dialog);
