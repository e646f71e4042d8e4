#pragma once
// Where the template guide (docs/template-format.md) lies for the running program, so that a
// message about a template can name it: installed on Linux, <prefix>/share/doc/corvane/
// template-format.md beside <prefix>/bin; on Windows docs\ in the program's folder; in a build
// that is not installed, the guide of the source tree the build folder lies in.

#include <QString>

// The guide's full path for a program in executable_dir; when no guide is found there, the path
// the installation gives it.
QString Template_Guide_Path(const QString& executable_dir);
// The same for the running program.
QString Template_Guide_Path();
