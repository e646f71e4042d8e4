// *.Q31 bytes into Import_Dev_Component; an imported component must stay within its area slots
// and survive the round trip through the instrument record.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "model/dev_record.h"
#include "model/r_component.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    R_Component component;
    const bool imported = component.Import_Dev_Component(in);
    if (component.Area_Count() > Max_Areas)
        std::abort();
    if (imported) {
        _DEVCOMPONENT record;
        std::memset(&record, 0, sizeof record);
        component.To_Dev_Record(record);
        R_Component back;
        back.From_Dev_Record(record);
        if (back.Area_Count() != component.Area_Count() || back.Strength_Grade != component.Strength_Grade)
            std::abort();
        for (unsigned i = 0; i < back.Area_Count(); ++i)
            if (std::memcmp(back.Areas[i].Readings, component.Areas[i].Readings, Readings_Per_Area) != 0)
                std::abort();
    }
    return 0;
}
