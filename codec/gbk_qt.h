#pragma once
// Qt side of the codec: QString <-> stored GBK text. Header only, so the codec library itself
// stays free of Qt.

#include <QString>
#include <string>
#include <string_view>

#include "codec/gbk_codec.h"

inline QString From_Gbk(std::string_view gbk)
{
    // Bytes below 0x80 are ASCII in GBK: such a text (numbers, dates, most names in long lists)
    // needs no converter.
    bool ascii = true;
    for (const char c : gbk)
        ascii &= static_cast<unsigned char>(c) < 0x80;
    if (ascii && !gbk.empty())
        return QString::fromLatin1(gbk.data(), static_cast<qsizetype>(gbk.size()));
    return QString::fromStdU16String(Gbk_To_Utf16(gbk));
}

inline std::string To_Gbk(const QString& text)
{
    return Utf16_To_Gbk(text.toStdU16String());
}
