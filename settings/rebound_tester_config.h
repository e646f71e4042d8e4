#pragma once
// The settings object: report template names, the print choice, page header and footer texts,
// and the application directory under which Setting/Config.ini and the Report folders lie.
// Texts are GBK bytes, as in the INI file. There is exactly one, reached through Get_Config().

#include <cstdint>
#include <filesystem>
#include <string>

class Rebound_Tester_Config {
public:
    Rebound_Tester_Config();
    virtual ~Rebound_Tester_Config();

    const std::string Area_Template_Key;            // "测区打印模版"
    std::string Area_Template;                      // "默认模版"
    const std::string Component_Template_Key;       // "构件打印模板"
    std::string Component_Template;                 // "默认模版"
    const std::string Default_Print_Template_Key;   // "默认模板"
    std::int32_t Default_Print_Template = 0;        // 0 component report, else area reports
    const std::string Page_Header_Key;              // "页眉"
    std::string Page_Header;
    const std::string Page_Footer_Key;              // "页脚"
    std::string Page_Footer;
    const std::string Pdf_Files_Key;                // "PDF文件"
    std::int32_t Pdf_Files = 0;                     // area reports as PDF: 0 one file, else one per component

    // Sets the application directory, derives Setting_Dir and Config_File, creates Setting_Dir.
    void Set_App_Dir(const std::filesystem::path& dir);
    bool Load();            // false when the file was missing (defaults then written) or unreadable
    bool Save();            // keeps other keys, sections and comments of the file intact
    void Reset_Defaults();  // template names and print choice; header and footer stay
    bool Config_Exists();   // creates Setting_Dir when it is missing (and answers false)

    std::filesystem::path Get_App_Dir() const { return App_Dir; }
    std::filesystem::path Get_Setting_Dir() const { return Setting_Dir; }
    std::filesystem::path Get_Config_File() const { return Config_File; }
    std::string Get_Area_Template() const { return Area_Template; }
    std::string Get_Component_Template() const { return Component_Template; }
    std::int32_t Get_Default_Print_Template() const { return Default_Print_Template; }
    bool Get_Pdf_Per_Component() const { return Pdf_Files != 0; }
    // Why the last Load left a file that is there unread (too large, not readable, UTF-16) and
    // kept the values in force; empty when it read the file. For the trace channel.
    const std::string& Load_Note() const { return Note; }

private:
    std::filesystem::path Setting_Dir;
    std::filesystem::path Config_File;
    std::filesystem::path App_Dir;
    std::string Note;
};

Rebound_Tester_Config& Get_Config();

// The INI section that holds the five keys, "系统设置" in GBK.
extern const char* const Settings_Section;
