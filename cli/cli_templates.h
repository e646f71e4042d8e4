#pragma once
// The report template corvane-cli uses when none is named on its command line.

#include <filesystem>
#include <optional>

#include "report/template_paths.h"

// The template a report uses when none is named, found as the window finds it: the report
// settings' choice in the application directory the window uses (the current folder, or the
// installed per-user folder); for the default name also the default template in the current
// folder, beside the executable and in the installed share/corvane folder. Reads the settings
// file there, so page header and footer are the window's too; writes nothing.
// None, with the window's message on standard error, when there is none.
std::optional<std::filesystem::path> Find_Default_Template(Template_Kind kind);
