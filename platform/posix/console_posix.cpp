#include "platform/console.h"

namespace platform {

const char* Headless_Toolkit_Platform()
{
    return "offscreen";
}

void Prepare_Console() {}

}  // namespace platform
