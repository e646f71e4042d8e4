// Taking a component over from the instrument's record, and handing one to it.

#include <algorithm>
#include <cstring>
#include <istream>
#include <string>

#include "dev_record.h"
#include "r_component.h"

namespace {

// A text field ends at its first zero byte or at the end of the field.
std::string Field_Text(const char* field, std::size_t size)
{
    const void* zero = std::memchr(field, 0, size);
    const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - field) : size;
    return std::string(field, length);
}

}  // namespace

bool R_Component::Import_Dev_Component(std::istream& in)
{
    _DEVCOMPONENT record;
    std::memset(&record, 0, sizeof record);
    if (!Read_Dev_Component(in, record))
        return false;
    return From_Dev_Record(record);
}

bool R_Component::From_Dev_Record(_DEVCOMPONENT& record)
{
    record.Dev_Name[7] = 0;
    Component_Name = Field_Text(record.Dev_Name, sizeof record.Dev_Name);
    const std::string date = Dev_Date_Text(record.Dev_Date);
    Component_Date = date;
    Produced_Date = date;
    Strength_Grade = record.Strength_Grade == 255 ? 0 : record.Strength_Grade;
    // A record can hold no more than Max_Areas areas; a larger count (a record that did not come
    // through the reader) is taken as Max_Areas rather than reaching past the slots.
    Areas_Number = std::min<std::uint32_t>(record.Areas_Number, Max_Areas);
    Device_Type = Field_Text(record.Device_Type, sizeof record.Device_Type);
    Device_num = Field_Text(record.Device_num, sizeof record.Device_num);
    Strength_Avg = record.Strength_Avg;
    Strength_Min = record.Strength_Min;
    Strength_Sd = record.Strength_Sd;
    Strength_E = record.Strength_E;
    for (std::uint32_t i = 0; i < Areas_Number; ++i) {
        const _TESTAREA& from = record.Areas[i];
        R_Area& to = Areas[i];
        to.Rebound_Avg = from.Rebound_Avg;
        to.Strength = from.Strength;
        std::memcpy(to.Readings, from.Readings, sizeof to.Readings);
    }
    return true;
}

bool R_Component::To_Dev_Record(_DEVCOMPONENT& record) const
{
    record.Strength_Grade = static_cast<std::uint8_t>(Strength_Grade);
    record.Areas_Number = static_cast<std::uint8_t>(Areas_Number);
    record.Strength_Avg = Strength_Avg;
    record.Strength_Min = Strength_Min;
    record.Strength_Sd = Strength_Sd;
    record.Strength_E = Strength_E;
    const std::uint32_t areas = std::min<std::uint32_t>(Areas_Number, Max_Areas);
    for (std::uint32_t i = 0; i < areas; ++i) {
        _TESTAREA& to = record.Areas[i];
        const R_Area& from = Areas[i];
        std::memcpy(to.Readings, from.Readings, sizeof to.Readings);
        to.Rebound_Avg = from.Rebound_Avg;
        to.Strength = from.Strength;
    }
    return true;
}
