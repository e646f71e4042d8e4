#pragma once
// The broken-down local time of a moment, through each system's thread-safe call.

#include <ctime>

namespace platform {

std::tm Local_Time(std::time_t moment);

}  // namespace platform
