#pragma once
// One component (structural member): its texts, grade, results and 50 area slots, of which the
// first Areas_Number are in use. Slots beyond are not part of the component.

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "r_area.h"
#include "s_string.h"

struct _DEVCOMPONENT;

inline constexpr int Max_Areas = 50;

class R_Component {
public:
    R_Component();                 // defaults of a new component, then Add_Area() once
    virtual ~R_Component();
    R_Component(const R_Component&) = delete;  // copies go through Clone()
    R_Component& operator=(const R_Component&) = delete;

    S_String Component_Name;
    S_String Component_Date;
    S_String Produced_Date;
    S_String Bak_Info;
    std::uint32_t Strength_Grade = 0;   // index into Strength_Grade_Names (model/strength_grade.h)
    float Strength_Avg = 0.0f;
    float Strength_Min = 0.0f;
    float Strength_Sd = 0.0f;
    float Strength_E = 0.0f;
    S_String Device_Type;
    S_String Device_num;
    S_String Tester;
    S_String Certificate_Serial;
    S_String Examine_Basis;
    std::unique_ptr<R_Area[]> Areas;    // owned, always Max_Areas slots
    std::uint32_t Areas_Number = 0;
    std::uint8_t Checked = 0;

    unsigned Area_Count() const { return Areas_Number; }
    bool Add_Area();                    // false at Max_Areas, nothing changed
    bool Remove_Area(int index);        // later areas move down one slot
    bool Is_Checked() const { return Checked != 0; }
    void Set_Checked(bool checked) { Checked = checked ? 1 : 0; }

    // A new component holding copies of every field and of the areas in use; null when out of memory.
    std::unique_ptr<R_Component> Clone() const;

    // Project-file record. Read refuses (false, before reading areas) an area count above Max_Areas.
    bool Read(std::istream& in);
    bool Write(std::ostream& out) const;

    // Instrument record: read one from a *.Q31 stream and take it over; the two conversions.
    bool Import_Dev_Component(std::istream& in);
    bool From_Dev_Record(_DEVCOMPONENT& record);      // sets byte 7 of the name to zero
    bool To_Dev_Record(_DEVCOMPONENT& record) const;
};
