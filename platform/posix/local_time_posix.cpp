/*
 * Fills a local tm through localtime_r, sharing no static buffer.
 */
#include "platform/local_time.h"

namespace platform {

std::tm Local_Time(std::time_t moment)
{
    std::tm local{};
    localtime_r(&moment, &local);
    return local;
}

}  // namespace platform
