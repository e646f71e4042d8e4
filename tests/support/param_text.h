#pragma once
// Readable texts for value-parameterised tests: a GoogleTest parameter name made from a case's
// label, and byte texts quoted with everything but printable ASCII escaped. Header only, so the
// test programs without Qt can use it too.

#include <cstdio>
#include <string>
#include <string_view>

// Letters and digits kept, apostrophes dropped, every other run of characters one '_'.
inline std::string Param_Name(std::string_view label)
{
    std::string name;
    bool gap = false;
    for (const char c : label) {
        if (c == '\'')
            continue;
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!word) {
            gap = true;
            continue;
        }
        if (gap && !name.empty())
            name += '_';
        gap = false;
        name += c;
    }
    return name.empty() ? std::string("_") : name;
}

// The bytes in double quotes, C style: \t \r \n \" \\ and \xNN for the rest outside ' '..'~'.
inline std::string Quoted(std::string_view bytes)
{
    std::string text = "\"";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (c == '\t') {
            text += "\\t";
        } else if (c == '\r') {
            text += "\\r";
        } else if (c == '\n') {
            text += "\\n";
        } else if (b >= 0x20 && b < 0x7F) {
            text += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            text += hex;
        }
    }
    return text + '"';
}
