/*
 * Builds, edits, copies and serialises one component. The stream reader and the memory reader both
 * take the nine texts, then the fixed fields, then the areas, and share the decoders for the last
 * two; Append_Component produces the same order. The area count has to be decoded and checked
 * first, because it decides how many area bytes are wanted. Fields are stored as they are decoded,
 * so a failed read leaves the component partly overwritten.
 */
#include "r_component.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>
#include <string>

#include "date_text.h"
#include "record_codec.h"

namespace {

// "新构件" in GBK.
constexpr const char* Default_Component_Name = "\xD0\xC2\xB9\xB9\xBC\xFE";
constexpr const char* Default_Device_Type = "QM310";
constexpr const char* Default_Examine_Basis = "JGJ/T23-2011";

// The nine texts in their file order.
constexpr S_String R_Component::* Component_Texts[] = {
    &R_Component::Component_Name, &R_Component::Component_Date, &R_Component::Produced_Date,
    &R_Component::Bak_Info,       &R_Component::Device_Type,    &R_Component::Device_num,
    &R_Component::Tester,         &R_Component::Certificate_Serial, &R_Component::Examine_Basis,
};
// Clone, Append_Component and both readers walk this list, so a text left out of it would be lost
// in copies as well as in files.
static_assert(std::size(Component_Texts) == record_codec::Component_Text_Count);

}  // namespace

R_Component::R_Component()
    : Component_Name(Default_Component_Name),
      Device_Type(Default_Device_Type),
      Examine_Basis(Default_Examine_Basis),
      Areas(new R_Area[Max_Areas])
{
    const std::string today = Today_Text();
    Component_Date = today;
    Produced_Date = today;
    // Needs the slots allocated in the initialiser list, since it clears slot 0. A new component
    // therefore starts with one empty area, not none.
    Add_Area();
}

R_Component::~R_Component() = default;

bool R_Component::Add_Area()
{
    if (Areas_Number >= static_cast<std::uint32_t>(Max_Areas))
        return false;
    // The slot may still hold the values of an area removed earlier, because Remove_Area only
    // lowers the count.
    Areas[Areas_Number].Clear();
    ++Areas_Number;
    return true;
}

bool R_Component::Remove_Area(int index)
{
    if (index < 0 || static_cast<std::uint32_t>(index) >= Areas_Number)
        return false;
    // With four areas and index 1, slot 2 moves to 1 and slot 3 to 2, and the count drops to 3;
    // slot 3 keeps its old values but is no longer in use. The last remaining area can be removed
    // too.
    for (std::uint32_t i = static_cast<std::uint32_t>(index) + 1; i < Areas_Number; ++i)
        Areas[i - 1] = Areas[i];
    --Areas_Number;
    return true;
}

std::unique_ptr<R_Component> R_Component::Clone() const
{
    try {
        auto copy = std::make_unique<R_Component>();
        for (auto text : Component_Texts)
            (*copy).*text = this->*text;
        copy->Strength_Grade = Strength_Grade;
        copy->Strength_Avg = Strength_Avg;
        copy->Strength_Min = Strength_Min;
        copy->Strength_Sd = Strength_Sd;
        copy->Strength_E = Strength_E;
        copy->Areas_Number = Areas_Number;
        copy->Checked = Checked;
        // Areas_Number is a public field, so the second test keeps the copy within the allocated
        // slots whatever it holds.
        for (std::uint32_t i = 0; i < Areas_Number && i < static_cast<std::uint32_t>(Max_Areas); ++i)
            copy->Areas[i] = Areas[i];
        return copy;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool record_codec::Append_Component(std::string& record, const R_Component& component)
{
    // Checked before anything is appended. A text that fails later leaves the start of the record
    // in the string, so the caller has to discard the string on false.
    if (component.Areas_Number > static_cast<std::uint32_t>(Max_Areas))
        return false;
    for (auto text : Component_Texts)
        if (!Append_Text(record, component.*text))
            return false;
    // The results are stored as mean, standard deviation, estimate, minimum.
    Append_F32(record, component.Strength_Avg);
    Append_F32(record, component.Strength_Sd);
    Append_F32(record, component.Strength_E);
    Append_F32(record, component.Strength_Min);
    Append_U32(record, component.Strength_Grade);
    Append_U32(record, component.Areas_Number);
    record.push_back(static_cast<char>(component.Checked));
    for (std::uint32_t i = 0; i < component.Areas_Number; ++i)
        Append_Area(record, component.Areas[i]);
    return true;
}

bool R_Component::Write(std::ostream& out) const
{
    // The whole record goes to the stream in one call; the buffer is kept between calls so
    // writing many components costs no allocation each.
    thread_local std::string record;
    record.clear();
    if (!record_codec::Append_Component(record, *this))
        return false;
    out.write(record.data(), static_cast<std::streamsize>(record.size()));
    return static_cast<bool>(out);
}

// Takes each field only when all its bytes are there. With got = 10, the mean and the standard
// deviation are stored, the estimate and everything after it keep their former values, and the
// answer is Short. With got = 24 the area count is already replaced although Checked is not.
record_codec::Fixed_Fields record_codec::Decode_Fixed_Fields(const unsigned char* fixed, std::size_t got,
                                                          R_Component& component)
{
    if (got < 4) return Fixed_Fields::Short;
    component.Strength_Avg = le::Get_F32(fixed);
    if (got < 8) return Fixed_Fields::Short;
    component.Strength_Sd = le::Get_F32(fixed + 4);
    if (got < 12) return Fixed_Fields::Short;
    component.Strength_E = le::Get_F32(fixed + 8);
    if (got < 16) return Fixed_Fields::Short;
    component.Strength_Min = le::Get_F32(fixed + 12);
    if (got < 20) return Fixed_Fields::Short;
    component.Strength_Grade = le::Get_U32(fixed + 16);
    if (got < 24) return Fixed_Fields::Short;
    const std::uint32_t areas = le::Get_U32(fixed + 20);
    // A component holds at most Max_Areas areas: such a record is refused before any area is
    // read, and the component keeps its own area count.
    if (areas > static_cast<std::uint32_t>(Max_Areas))
        return Fixed_Fields::Too_Many_Areas;
    component.Areas_Number = areas;
    if (got < 25) return Fixed_Fields::Short;
    // Any nonzero byte becomes 1, so a stored 7 is written back as 1.
    component.Checked = fixed[24] != 0 ? 1 : 0;
    return Fixed_Fields::Complete;
}

// Relies on Areas_Number having passed the Max_Areas test in Decode_Fixed_Fields; the loops here
// have no other guard against running past the slots.
bool record_codec::Decode_Areas(const unsigned char* bytes, std::size_t available, R_Component& component)
{
    const std::size_t wanted = component.Areas_Number * Area_Record_Size;
    if (available >= wanted) {
        R_Area* area = component.Areas.get();
        for (const unsigned char* at = bytes; at != bytes + wanted; at += Area_Record_Size, ++area) {
            area->Rebound_Avg = le::Get_F32(at);
            area->Strength = le::Get_F32(at + 4);
            std::memcpy(area->Readings, at + 8, Readings_Per_Area);
        }
        // Surplus bytes give false even though every area was filled. Both callers cap the amount
        // at what is wanted, so for them reaching this branch means success; zero areas with zero
        // bytes also succeeds.
        return available == wanted;
    }
    // Too few bytes: the whole areas present are still taken over, but the result is false. With
    // two and a half records for three areas, two are filled and the third call gets only half a
    // record. That call must fail, since `left` is unsigned and the subtraction would wrap.
    std::size_t left = available;
    for (std::uint32_t i = 0; i < component.Areas_Number && left > 0; ++i) {
        if (!Decode_Area(bytes + i * Area_Record_Size, left, component.Areas[i]))
            return false;
        left -= Area_Record_Size;
    }
    return false;
}

bool record_codec::Decode_Component(Byte_Span& bytes, R_Component& component)
{
    for (auto text : Component_Texts)
        if (!Decode_Text(bytes, component.*text))
            return false;
    const std::size_t fixed = std::min(bytes.Left, Component_Fixed_Size);
    if (Decode_Fixed_Fields(bytes.At, fixed, component) != Fixed_Fields::Complete)
        return false;
    // The span moves past the fixed fields only once they are complete; after a refusal it still
    // points at them.
    bytes.Skip(fixed);
    const std::size_t wanted = component.Areas_Number * Area_Record_Size;
    const std::size_t got = std::min(bytes.Left, wanted);
    const bool complete = Decode_Areas(bytes.At, got, component);
    bytes.Skip(got);
    return complete;
}

bool R_Component::Read(std::istream& in)
{
    for (auto text : Component_Texts)
        if (!(this->*text).Read(in))
            return false;

    unsigned char fixed[record_codec::Component_Fixed_Size];
    const std::size_t got = le::Read_Bytes(in, fixed, sizeof fixed);
    switch (record_codec::Decode_Fixed_Fields(fixed, got, *this)) {
    case record_codec::Fixed_Fields::Short:
        return false;
    case record_codec::Fixed_Fields::Too_Many_Areas:
        // All the fixed bytes arrived, so the stream itself is still good; the failbit makes the
        // refusal visible to whoever tests the stream next.
        in.setstate(std::ios::failbit);
        return false;
    case record_codec::Fixed_Fields::Complete:
        break;
    }

    // Large enough for the highest count that Decode_Fixed_Fields lets through, so `wanted` cannot
    // exceed it.
    unsigned char area_bytes[Max_Areas * record_codec::Area_Record_Size];
    const std::size_t wanted = Areas_Number * record_codec::Area_Record_Size;
    if (wanted == 0)
        return true;
    return record_codec::Decode_Areas(area_bytes, le::Read_Bytes(in, area_bytes, wanted), *this);
}
