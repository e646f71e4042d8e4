// The settings object and its file Setting/Config.ini (GBK text, section "系统设置").

#include "settings/rebound_tester_config.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "safe_write/safe_write.h"
#include "codec/gbk_codec.h"
#include "settings/ini_text.h"

// GBK bytes of the fixed names; the source files are UTF-8, the settings file is GBK.
const char* const Settings_Section = "\xCF\xB5\xCD\xB3\xC9\xE8\xD6\xC3";   // 系统设置

namespace {

const char Area_Key[] = "\xB2\xE2\xC7\xF8\xB4\xF2\xD3\xA1\xC4\xA3\xB0\xE6";        // 测区打印模版
const char Component_Key[] = "\xB9\xB9\xBC\xFE\xB4\xF2\xD3\xA1\xC4\xA3\xB0\xE5";   // 构件打印模板
const char Print_Choice_Key[] = "\xC4\xAC\xC8\xCF\xC4\xA3\xB0\xE5";                 // 默认模板
const char Header_Key[] = "\xD2\xB3\xC3\xBC";                                       // 页眉
const char Footer_Key[] = "\xD2\xB3\xBD\xC5";                                       // 页脚
const char Pdf_Files_Key_Text[] = "PDF\xCE\xC4\xBC\xFE";                                  // PDF文件
const char Default_Template[] = "\xC4\xAC\xC8\xCF\xC4\xA3\xB0\xE6";                 // 默认模版

// A whole signed 32-bit integer, decimal or hexadecimal after 0x/0X (a hexadecimal value is the
// 32-bit pattern, so 0xFFFFFFFF is -1); anything else, also a value out of range, reads as 0.
std::int32_t Parse_Integer(const std::string& text)
{
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    const bool hex = text.size() > pos + 1 && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X');
    if (hex)
        pos += 2;
    const std::string digits = text.substr(pos);
    if (digits.empty())
        return 0;
    const unsigned long long largest = hex ? 0xFFFFFFFFULL : (negative ? 0x80000000ULL : 0x7FFFFFFFULL);
    unsigned long long value = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return 0;
        value = value * (hex ? 16U : 10U) + static_cast<unsigned>(digit);
        if (value > largest)
            return 0;
    }
    if (hex) {
        const auto pattern = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        return negative ? static_cast<std::int32_t>(0U - static_cast<std::uint32_t>(pattern)) : pattern;
    }
    return static_cast<std::int32_t>(negative ? -static_cast<long long>(value) : static_cast<long long>(value));
}

// A settings file holds a few short lines; anything larger is not one, and reading it whole would
// cost memory and start-up time for nothing.
constexpr std::uintmax_t Size_Limit = 1024 * 1024;

const std::string_view Utf8_Mark = "\xEF\xBB\xBF";

// The file's bytes, at most Size_Limit of them. none with a note when it cannot be read or is
// too large.
std::optional<std::string> Read_File(const std::filesystem::path& file, std::string& note)
{
    // Only a plain file: a folder opens on some systems and then reads as empty, and a pipe
    // could block the start-up.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        note = "not a plain file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        note = "cannot be read";
        return std::nullopt;
    }
    // Read one byte past the limit, so a file that grows meanwhile is caught too.
    std::string bytes(static_cast<std::size_t>(Size_Limit) + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        note = "cannot be read";
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > Size_Limit) {
        note = "larger than " + std::to_string(Size_Limit) + " bytes";
        return std::nullopt;
    }
    return bytes;
}

bool Is_Utf16(std::string_view bytes)
{
    return bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

// The settings file as text: GBK as the program writes it, or UTF-8 after a byte-order mark as
// an editor may save it. Keys and values cross between the file's encoding and the members' GBK
// here; every other byte of the file stays as it is.
struct Settings_Text {
    bool utf8 = false;
    Ini_Text ini;

    std::string To_File(std::string_view gbk) const { return utf8 ? Gbk_To_Utf8(gbk) : std::string(gbk); }
    std::string From_File(std::string_view text) const { return utf8 ? Utf8_To_Gbk(text) : std::string(text); }

    std::optional<std::string> Value(std::string_view key) const
    {
        std::optional<std::string> value = ini.Value(To_File(Settings_Section), To_File(key));
        if (value)
            *value = From_File(*value);
        return value;
    }
    void Set_Value(std::string_view key, std::string_view gbk)
    {
        ini.Set_Value(To_File(Settings_Section), To_File(key), To_File(gbk));
    }
    std::string Bytes() const { return (utf8 ? std::string(Utf8_Mark) : std::string()) + ini.Bytes(); }
};

// The file's bytes as settings text; none with a note for an encoding this program does not write.
std::optional<Settings_Text> Parse(std::string_view bytes, std::string& note)
{
    if (Is_Utf16(bytes)) {
        note = "in UTF-16";
        return std::nullopt;
    }
    Settings_Text text;
    text.utf8 = bytes.substr(0, Utf8_Mark.size()) == Utf8_Mark;
    if (text.utf8)
        bytes.remove_prefix(Utf8_Mark.size());
    text.ini = Ini_Text(bytes);
    return text;
}

} // namespace

Rebound_Tester_Config::Rebound_Tester_Config()
    : Area_Template_Key(Area_Key),
      Component_Template_Key(Component_Key),
      Default_Print_Template_Key(Print_Choice_Key),
      Page_Header_Key(Header_Key),
      Page_Footer_Key(Footer_Key),
      Pdf_Files_Key(Pdf_Files_Key_Text)
{
    Reset_Defaults();
}

Rebound_Tester_Config::~Rebound_Tester_Config() = default;

void Rebound_Tester_Config::Set_App_Dir(const std::filesystem::path& dir)
{
    App_Dir = dir;
    Setting_Dir = App_Dir / "Setting";
    Config_File = Setting_Dir / "Config.ini";
    std::error_code ignored;
    std::filesystem::create_directory(Setting_Dir, ignored);
}

void Rebound_Tester_Config::Reset_Defaults()
{
    Area_Template = Default_Template;
    Component_Template = Default_Template;
    Default_Print_Template = 0;
    Pdf_Files = 0;
}

bool Rebound_Tester_Config::Config_Exists()
{
    std::error_code error;
    if (Setting_Dir.empty() || !std::filesystem::is_directory(Setting_Dir, error)) {
        if (!Setting_Dir.empty())
            std::filesystem::create_directory(Setting_Dir, error);
        return false;
    }
    return std::filesystem::exists(Config_File, error);
}

bool Rebound_Tester_Config::Load()
{
    Note.clear();
    try {
        if (!Config_Exists()) {
            Reset_Defaults();
            Save();
            return false;
        }
        std::optional<Settings_Text> text;
        if (const std::optional<std::string> bytes = Read_File(Config_File, Note))
            text = Parse(*bytes, Note);
        if (!text) {
            // The values in memory (the defaults at start-up) stay in force; Save leaves such a
            // file alone.
            Note = Config_File.string() + ": " + Note + "; the settings in force are kept and the file is left alone";
            return false;
        }
        if (auto value = text->Value(Area_Template_Key))
            Area_Template = *value;
        if (auto value = text->Value(Component_Template_Key))
            Component_Template = *value;
        if (auto value = text->Value(Default_Print_Template_Key))
            Default_Print_Template = Parse_Integer(*value);
        if (auto value = text->Value(Page_Header_Key))
            Page_Header = *value;
        if (auto value = text->Value(Page_Footer_Key))
            Page_Footer = *value;
        if (auto value = text->Value(Pdf_Files_Key))
            Pdf_Files = Parse_Integer(*value);
        return true;
    } catch (...) {
        return false;
    }
}

bool Rebound_Tester_Config::Save()
{
    try {
        if (Config_File.empty())
            return false;
        // An existing file that cannot be read, is too large or is in an encoding this program
        // does not write is left alone rather than replaced.
        std::error_code error;
        std::string note;
        std::string old_bytes;
        if (std::filesystem::exists(Config_File, error)) {
            std::optional<std::string> existing = Read_File(Config_File, note);
            if (!existing)
                return false;
            old_bytes = std::move(*existing);
        } else if (error) {
            return false;
        }
        std::optional<Settings_Text> text = Parse(old_bytes, note);
        if (!text)
            return false;
        // A value that did not change keeps its line as written (blanks, 0x1 for 1).
        const auto set = [&text](std::string_view key, const std::string& value) {
            if (text->Value(key) != value)
                text->Set_Value(key, value);
        };
        set(Area_Template_Key, Area_Template);
        set(Component_Template_Key, Component_Template);
        const std::optional<std::string> choice = text->Value(Default_Print_Template_Key);
        if (!choice || Parse_Integer(*choice) != Default_Print_Template)
            text->Set_Value(Default_Print_Template_Key, std::to_string(Default_Print_Template));
        set(Page_Header_Key, Page_Header);
        set(Page_Footer_Key, Page_Footer);
        // Written once it differs from the default (or is there), so the files of earlier
        // versions keep their five lines.
        const std::optional<std::string> files = text->Value(Pdf_Files_Key);
        if (files ? Parse_Integer(*files) != Pdf_Files : Pdf_Files != 0)
            text->Set_Value(Pdf_Files_Key, std::to_string(Pdf_Files));
        const std::string bytes = text->Bytes();
        if (bytes == old_bytes && !old_bytes.empty())
            return true;   // nothing changed: the file is not rewritten
        return safe_write::Write_File(Config_File, bytes);
    } catch (...) {
        return false;
    }
}

Rebound_Tester_Config& Get_Config()
{
    static Rebound_Tester_Config config;
    return config;
}

namespace {
// Builds the one settings object before main() runs, as start-up expects.
[[maybe_unused]] Rebound_Tester_Config& Built_Before_Main = Get_Config();
} // namespace
