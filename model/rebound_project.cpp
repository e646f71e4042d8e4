/*
 * Owns the ordered components and moves them in and out by position. No list entry is ever null:
 * insertion and replacement refuse a null pointer and appending skips it, which lets Checked_Count
 * dereference entries untested. Because the list holds pointers, a component's address survives
 * growth and shifting of the list, until that component is removed.
 */
#include "rebound_project.h"

#include <iterator>
#include <new>
#include <string>

#include "date_text.h"

namespace {
// " 新工程" in GBK, with its leading blank.
constexpr const char* New_Project_Suffix = " \xD0\xC2\xB9\xA4\xB3\xCC";
}  // namespace

// Saving and decoding both follow this order and the file carries no field names, so swapping two
// entries would exchange those texts when an existing file is loaded.
const std::array<S_String Rebound_Project::*, Rebound_Project::Header_Text_Count> Rebound_Project::Header_Texts = {
    &Rebound_Project::Project_Name,        &Rebound_Project::Project_Address,
    &Rebound_Project::Constructor,         &Rebound_Project::Construction_Date,
    &Rebound_Project::Agent_Unit,          &Rebound_Project::Agent_Date,
    &Rebound_Project::Design_Unit,         &Rebound_Project::Report_Date,
    &Rebound_Project::Supervision_Unit,    &Rebound_Project::Report_Serial,
    &Rebound_Project::Monitor,             &Rebound_Project::Examine_Serial,
    &Rebound_Project::Concrete_Producer,   &Rebound_Project::Examine_Unit,
    &Rebound_Project::Examine_Unit_Address, &Rebound_Project::Unit_Certification_Serial,
    &Rebound_Project::Examine_Environment, &Rebound_Project::Examine_Reason,
    &Rebound_Project::Zip_Code,            &Rebound_Project::Phone_No,
    &Rebound_Project::Fax_No,
};

Rebound_Project::Rebound_Project()
{
    const std::string today = Today_Text();
    Project_Name = today + New_Project_Suffix;
    Construction_Date = today;
    Agent_Date = today;
    Report_Date = today;
}

Rebound_Project::~Rebound_Project()
{
    Clear_Components();
}

R_Component* Rebound_Project::Add_Component()
{
    try {
        // The component is built before the list grows; if either allocation fails, the list is
        // unchanged and a component already built is freed.
        Components.push_back(std::make_unique<R_Component>());
        return Components.back().get();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool Rebound_Project::Remove_Component(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= Components.size())
        return false;
    // Destroys the component, so pointers to it obtained earlier become invalid.
    Components.erase(Components.begin() + index);
    return true;
}

R_Component* Rebound_Project::Get_Component(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= Components.size())
        return nullptr;
    return Components[static_cast<std::size_t>(index)].get();
}

int Rebound_Project::Checked_Count() const
{
    int count = 0;
    for (const auto& component : Components)
        count += component->Is_Checked() ? 1 : 0;
    return count;
}

void Rebound_Project::Clear_Components()
{
    Components.clear();
}

std::unique_ptr<R_Component> Rebound_Project::Take_Component(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= Components.size())
        return nullptr;
    // Ownership leaves the slot first; the erase then drops only an empty pointer.
    std::unique_ptr<R_Component> taken = std::move(Components[static_cast<std::size_t>(index)]);
    Components.erase(Components.begin() + index);
    return taken;
}

bool Rebound_Project::Insert_Component(int index, std::unique_ptr<R_Component> component)
{
    // An index equal to the size is allowed and appends: with three components, 0 to 3 are valid.
    // A refused component is destroyed along with the parameter.
    if (!component || index < 0 || static_cast<std::size_t>(index) > Components.size())
        return false;
    Components.insert(Components.begin() + index, std::move(component));
    return true;
}

std::unique_ptr<R_Component> Rebound_Project::Replace_Component(int index, std::unique_ptr<R_Component> component)
{
    if (!component || index < 0 || static_cast<std::size_t>(index) >= Components.size())
        return nullptr;
    // After the swap the parameter owns the former component, which is what goes back to the
    // caller.
    std::swap(Components[static_cast<std::size_t>(index)], component);
    return component;
}

std::vector<std::unique_ptr<R_Component>> Rebound_Project::Take_Components_From(int first)
{
    std::vector<std::unique_ptr<R_Component>> taken;
    if (first < 0 || static_cast<std::size_t>(first) >= Components.size())
        return taken;
    const auto begin = Components.begin() + first;
    // With five components and first = 2, entries 2, 3 and 4 move out; the erase then removes
    // their emptied slots, leaving two.
    taken.assign(std::make_move_iterator(begin), std::make_move_iterator(Components.end()));
    Components.erase(begin, Components.end());
    return taken;
}

void Rebound_Project::Append_Components(std::vector<std::unique_ptr<R_Component>>&& components)
{
    // Reserving first means that running out of memory happens before any component has moved,
    // leaving both lists whole.
    Components.reserve(Components.size() + components.size());
    for (auto& component : components)
        if (component)
            Components.push_back(std::move(component));
    components.clear();
}
