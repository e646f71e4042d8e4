#pragma once
// The toolkit's own texts (button captions, file and print dialogs, the calendar) in Chinese,
// whatever locale the program was started in.

class QCoreApplication;

// Makes Chinese (China) the default locale of every window and date edit, and installs Qt's own
// Chinese translations from the toolkit's translations folder. Returns false, leaving the texts
// English, when the translation files are not installed. Numbers keep their decimal point: the
// program formats figures itself and Chinese uses the point as well.
bool Load_Toolkit_Translations(QCoreApplication& application);
