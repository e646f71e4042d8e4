#pragma once
// The files of a series of reports written as PDF: the area reports of several components are one
// print job each, and when the user chose a PDF file every job writes its own file beside it.

#include <QString>

// The file of the report of the component at position (1-based, as the list shows it) named
// component_name, for a series whose user chose chosen_file: in the same folder, the chosen base
// name (without ".pdf") followed by "-", the position in at least three digits, "-" and the
// name, with ".pdf". Characters that cannot stand in a file name become "_". The position alone
// keeps the files of one series apart, so no job overwrites another's file.
QString Series_Pdf_File(const QString& chosen_file, int position, const QString& component_name);
