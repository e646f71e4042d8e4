#pragma once
// The project: 21 header texts and the owned, ordered list of components.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <cstddef>
#include <memory>
#include <vector>

#include "r_component.h"
#include "s_string.h"

class Rebound_Project {
public:
    Rebound_Project();              // today's date texts, empty component list
    virtual ~Rebound_Project();
    Rebound_Project(const Rebound_Project&) = delete;
    Rebound_Project& operator=(const Rebound_Project&) = delete;

    S_String Project_Name;
    S_String Project_Address;
    S_String Constructor;
    S_String Construction_Date;
    S_String Agent_Unit;
    S_String Agent_Date;
    S_String Design_Unit;
    S_String Report_Date;
    S_String Supervision_Unit;
    S_String Report_Serial;
    S_String Monitor;
    S_String Examine_Serial;
    S_String Concrete_Producer;
    S_String Examine_Unit;
    S_String Examine_Unit_Address;
    S_String Unit_Certification_Serial;
    S_String Examine_Environment;   // carried through files, never edited or reported
    S_String Examine_Reason;        // likewise
    S_String Zip_Code;
    S_String Phone_No;
    S_String Fax_No;

    // The 21 header texts in their fixed order (file order, report-field order).
    static constexpr int Header_Text_Count = 21;
    static const std::array<S_String Rebound_Project::*, Header_Text_Count> Header_Texts;

    R_Component* Add_Component();             // null only when memory is exhausted
    bool Remove_Component(int index);
    R_Component* Get_Component(int index) const;
    unsigned Component_Count() const { return static_cast<unsigned>(Components.size()); }
    int Checked_Count() const;
    void Clear_Components();                  // header texts stay

    // Moving components out of the project and back in without copying them (the undo history
    // keeps what a step removed). Take answers null, Insert false, for a position outside.
    std::unique_ptr<R_Component> Take_Component(int index);
    bool Insert_Component(int index, std::unique_ptr<R_Component> component);
    // Puts `component` at `index` and hands back the one that was there (null outside).
    std::unique_ptr<R_Component> Replace_Component(int index, std::unique_ptr<R_Component> component);
    // The components from `first` to the end, in order; the project keeps those before.
    std::vector<std::unique_ptr<R_Component>> Take_Components_From(int first);
    void Append_Components(std::vector<std::unique_ptr<R_Component>>&& components);

    // Project file. Load appends the file's components and replaces the header texts.
    // Save writes to a temporary file beside the target and renames it into place only when
    // every field was written and flushed, so a failed save leaves the earlier file untouched.
    // A progress callback, if given, hears after each component the number read so far and the
    // count the file announces; when it answers false the load stops there and fails. A file with
    // bytes after its last component is refused (false) once its components are read.
    using Load_Progress = std::function<bool(std::uint64_t read, std::uint64_t count)>;
    bool Load(const std::filesystem::path& file_name, const Load_Progress& progress = {});
    bool Save(const std::filesystem::path& file_name) const;
    // The same on an open binary stream; the file forms open the file and call these.
    bool Load(std::istream& in, const Load_Progress& progress = {});
    bool Save(std::ostream& out) const;

private:
    // Takes over the project file's fields from its whole contents; false at the first that is
    // not all there (what came before it stays taken over), when progress answers false, or when
    // bytes are left after the last component.
    bool Decode(const char* file_bytes, std::size_t size, const Load_Progress& progress);

    std::vector<std::unique_ptr<R_Component>> Components;
};
