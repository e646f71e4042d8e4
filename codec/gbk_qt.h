#pragma once
// Qt side of the codec: QString <-> stored GBK text. Header only, so the codec library itself
// stays free of Qt.

#include <QString>
#include <string>
#include <string_view>

#include "codec/gbk_codec.h"

inline QString From_Gbk(std::string_view gbk)
{
    return QString::fromStdU16String(Gbk_To_Utf16(gbk));
}

inline std::string To_Gbk(const QString& text)
{
    return Utf16_To_Gbk(text.toStdU16String());
}
