#pragma once
// A small INI text kept line by line, so that changing one value leaves every other byte of the
// file (other sections, other keys, comments, blank lines, line endings) as it was.
//
// The text is GBK. GBK trail bytes can be '[' ']' '\\' but never '=', CR or LF, so lines are split
// at CR/LF, a key ends at its first '=', and a section name ends at the line's last ']'.
// Section and key names compare byte for byte after surrounding blanks are trimmed; the first
// matching section and the first matching key in it count.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Ini_Text {
public:
    Ini_Text() = default;
    explicit Ini_Text(std::string_view bytes);

    // The value of the key in the section, trimmed of blanks; none when either is absent.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // Replaces the key's value in place, or appends the key at the end of the section, or appends
    // the section with the key at the end of the text. CR and LF in the value become blanks,
    // since a line break would cut the value and start a line of its own.
    void Set_Value(std::string_view section, std::string_view key, std::string_view value);

    std::string Bytes() const;

private:
    struct Line {
        std::string text;   // without its line ending
        std::string eol;    // "\r\n", "\n", "\r" or empty for an unterminated last line
    };

    // Index of the section's header line, or npos.
    std::size_t Find_Section(std::string_view section) const;
    // Index of the key's line within the section that starts at header, or npos.
    std::size_t Find_Key(std::size_t header, std::string_view key) const;
    bool Is_Section_Line(std::size_t index) const;
    std::string Line_End() const;

    std::vector<Line> lines_;
};
