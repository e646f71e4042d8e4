// Windows ends a process without signals a program could clean up in; the work folder of a
// process that ended is removed by the next one that works there.
#include "platform/removal_on_signal.h"

Removal_On_Signal::Removal_On_Signal(const std::filesystem::path&, const std::vector<std::filesystem::path>&) {}

Removal_On_Signal::~Removal_On_Signal() = default;
