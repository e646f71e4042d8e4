/*
 * Splits a text into lines that each keep their own line ending, finds and edits values on those
 * lines, and joins them again. The constructor fills lines_, Find_Section and Find_Key turn names
 * into indexes into it, and Value and Set_Value work on the line found. Lookups scan lines_
 * afresh, so they see earlier edits. Without an edit, Bytes gives back exactly the bytes that were
 * split.
 */
#include "settings/ini_text.h"

namespace {

constexpr std::size_t npos = std::string::npos;

std::string_view Trim(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The section name of a "[name]" line, or none.
std::optional<std::string_view> Section_Name(std::string_view line)
{
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[')
        return std::nullopt;
    // Text after the last ']' is ignored, so "[a] x" names "a", while "[a]b]" names "a]b". "[]" is
    // still a header, with an empty name.
    const auto close = line.rfind(']');
    if (close == 0 || close == npos)
        return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

bool Is_Comment_Or_Blank(std::string_view line)
{
    line = Trim(line);
    return line.empty() || line.front() == ';' || line.front() == '#';
}

} // namespace

Ini_Text::Ini_Text(std::string_view bytes)
{
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        Line line{std::string(bytes.substr(start, end - start)), {}};
        if (end < bytes.size()) {
            // CR followed by LF is one ending of two bytes; a lone CR or LF is one of its own.
            // "a\r\nb" gives "a" with "\r\n", then "b" with an empty eol.
            const bool crlf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
            line.eol = std::string(bytes.substr(end, crlf ? 2 : 1));
            end += line.eol.size();
        }
        lines_.push_back(std::move(line));
        start = end;
    }
}

bool Ini_Text::Is_Section_Line(std::size_t index) const
{
    return !Is_Comment_Or_Blank(lines_[index].text) && Section_Name(lines_[index].text).has_value();
}

std::size_t Ini_Text::Find_Section(std::string_view section) const
{
    const std::string_view wanted = Trim(section);
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (Is_Section_Line(i) && *Section_Name(lines_[i].text) == wanted)
            return i;
    return npos;
}

std::size_t Ini_Text::Find_Key(std::size_t header, std::string_view key) const
{
    const std::string_view wanted = Trim(key);
    // Stopping at the next header keeps a key of the same name in a later section from matching.
    for (std::size_t i = header + 1; i < lines_.size() && !Is_Section_Line(i); ++i) {
        const std::string_view text = lines_[i].text;
        if (Is_Comment_Or_Blank(text))
            continue;
        const auto equals = text.find('=');
        if (equals != npos && Trim(text.substr(0, equals)) == wanted)
            return i;
    }
    return npos;
}

std::optional<std::string> Ini_Text::Value(std::string_view section, std::string_view key) const
{
    const std::size_t header = Find_Section(section);
    if (header == npos)
        return std::nullopt;
    const std::size_t index = Find_Key(header, key);
    if (index == npos)
        return std::nullopt;
    const std::string_view text = lines_[index].text;
    // Find_Key returns only lines that hold '=', so this find succeeds. "k = b=c" yields "b=c".
    return std::string(Trim(text.substr(text.find('=') + 1)));
}

std::string Ini_Text::Line_End() const
{
    // The first terminated line decides the ending of added lines; a text without one gets CRLF.
    for (const Line& line : lines_)
        if (!line.eol.empty())
            return line.eol;
    return "\r\n";
}

void Ini_Text::Set_Value(std::string_view section, std::string_view key, std::string_view value)
{
    std::string clean(value);
    for (char& c : clean)
        if (c == '\r' || c == '\n')
            c = ' ';
    const std::string eol = Line_End();

    std::size_t header = Find_Section(section);
    if (header == npos) {
        // Without an ending here, Bytes would glue the new header onto the unterminated last line.
        if (!lines_.empty() && lines_.back().eol.empty())
            lines_.back().eol = eol;
        lines_.push_back({"[" + std::string(Trim(section)) + "]", eol});
        header = lines_.size() - 1;
    }

    const std::size_t index = Find_Key(header, key);
    if (index != npos) {
        // Keep the key as written (with its blanks); only what follows '=' changes.
        std::string& text = lines_[index].text;
        // Blanks after '=' go with the old value: "k = 1" set to 5 becomes "k =5".
        text.resize(text.find('=') + 1);
        text += clean;
        return;
    }

    // Append after the section's last key line, so blank lines and comments that lead into the
    // next section stay where they are.
    std::size_t last = header;
    for (std::size_t i = header + 1; i < lines_.size() && !Is_Section_Line(i); ++i)
        if (!Is_Comment_Or_Blank(lines_[i].text))
            last = i;
    // The line may be the unterminated end of the text; the inserted key must start on its own
    // line.
    if (lines_[last].eol.empty())
        lines_[last].eol = eol;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                  Line{std::string(Trim(key)) + "=" + clean, eol});
}

std::string Ini_Text::Bytes() const
{
    std::string bytes;
    for (const Line& line : lines_) {
        bytes += line.text;
        bytes += line.eol;
    }
    return bytes;
}
