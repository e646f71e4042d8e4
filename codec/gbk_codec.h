#pragma once
// The one place where stored text (GBK bytes, decoded and encoded as GB18030, GBK's superset, so
// nothing a user types is lost) meets Unicode. Qt code uses codec/gbk_qt.h on top of this.

#include <filesystem>
#include <string>
#include <string_view>

std::u16string Gbk_To_Utf16(std::string_view gbk);
std::string Utf16_To_Gbk(std::u16string_view text);
std::string Gbk_To_Utf8(std::string_view gbk);
std::string Utf8_To_Gbk(std::string_view utf8);

// File names: a GBK name (for instance a template name from the INI file) as a path, and back.
std::filesystem::path Gbk_To_Path(std::string_view gbk);
std::string Path_To_Gbk(const std::filesystem::path& path);
