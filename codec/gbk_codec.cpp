// GBK text <-> Unicode through ICU's GB18030 converter. Damaged bytes become U+FFFD; a character
// that has no GB18030 form (only a lone surrogate can lack one) becomes '?'.

#include "codec/gbk_codec.h"

#include <memory>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>

namespace {

struct Converter_Closer {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, Converter_Closer>;

// One converter per thread: a converter carries state and must not be shared between threads.
UConverter* Gb18030()
{
    // The lambda runs once per thread, at the first conversion there. If the converter cannot be
    // opened, null is stored for the life of the thread, and the conversions return empty text.
    thread_local Converter converter = [] {
        UErrorCode status = U_ZERO_ERROR;
        Converter opened(ucnv_open("GB18030", &status));
        if (U_FAILURE(status))
            return Converter();
        // Any damaged byte sequence decodes as U+FFFD, whatever the converter's own default.
        static const UChar replacement[] = {0xFFFD};
        ucnv_setSubstString(opened.get(), replacement, 1, &status);
        // ICU functions do nothing when handed a failure status, so it is cleared; a refused
        // substitute does not prevent the next setting.
        status = U_ZERO_ERROR;
        ucnv_setSubstChars(opened.get(), "?", 1, &status);
        return opened;
    }();
    return converter.get();
}

} // namespace

std::u16string Gbk_To_Utf16(std::string_view gbk)
{
    UConverter* converter = Gb18030();
    if (converter == nullptr || gbk.empty())
        return {};
    // The converter is reused, so state left by an earlier conversion, such as one that stopped on
    // an error, must not leak into this text.
    ucnv_reset(converter);
    // GB18030 never yields more UTF-16 units than it has bytes, plus one for a flushed tail.
    std::u16string text(gbk.size() + 1, u'\0');
    UChar* target = reinterpret_cast<UChar*>(text.data());
    const char* source = gbk.data();
    UErrorCode status = U_ZERO_ERROR;
    // The true argument marks the end of the input, so a character cut off at the end is dealt
    // with now and not held back for a further call.
    ucnv_toUnicode(converter, &target, target + text.size(), &source, source + gbk.size(), nullptr, true, &status);
    if (U_FAILURE(status))
        return {};
    // ICU has moved target past the last unit written, which gives the real length: the three
    // bytes D6 D0 41 (中A) get a buffer of 4 units and shrink to 2.
    text.resize(static_cast<std::size_t>(target - reinterpret_cast<UChar*>(text.data())));
    return text;
}

std::string Utf16_To_Gbk(std::u16string_view text)
{
    UConverter* converter = Gb18030();
    if (converter == nullptr || text.empty())
        return {};
    ucnv_reset(converter);
    // At most four bytes per UTF-16 unit.
    std::string gbk(text.size() * 4 + 4, '\0');
    char* target = gbk.data();
    const UChar* source = reinterpret_cast<const UChar*>(text.data());
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(converter, &target, target + gbk.size(), &source, source + text.size(), nullptr, true, &status);
    if (U_FAILURE(status))
        return {};
    // The same trimming as in decoding: 中 alone gets 1 * 4 + 4 = 8 bytes and keeps 2.
    gbk.resize(static_cast<std::size_t>(target - gbk.data()));
    return gbk;
}

std::string Gbk_To_Utf8(std::string_view gbk)
{
    // Going through UTF-16 means damaged GBK bytes arrive in the UTF-8 as U+FFFD.
    const std::u16string text = Gbk_To_Utf16(gbk);
    if (text.empty())
        return {};
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    const UChar* source = reinterpret_cast<const UChar*>(text.data());
    const auto units = static_cast<int32_t>(text.size());
    // Without a buffer this call only measures, and reports an overflow along with the length;
    // that status is expected and let through. For 中A the length is 3 + 1 = 4.
    u_strToUTF8WithSub(nullptr, 0, &length, source, units, 0xFFFD, nullptr, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return {};
    std::string utf8(static_cast<std::size_t>(length), '\0');
    // The overflow from measuring would otherwise make the second call return without writing. The
    // exact-size buffer leaves ICU no room for a terminator, which is only a warning and passes
    // U_FAILURE.
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(utf8.data(), length, &length, source, units, 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        return {};
    return utf8;
}

std::string Utf8_To_Gbk(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    const auto bytes = static_cast<int32_t>(utf8.size());
    // Measures first, as in the opposite direction; malformed UTF-8 becomes U+FFFD and does not
    // fail the conversion.
    u_strFromUTF8WithSub(nullptr, 0, &length, utf8.data(), bytes, 0xFFFD, nullptr, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return {};
    std::u16string text(static_cast<std::size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(text.data()), length, &length, utf8.data(), bytes, 0xFFFD,
                         nullptr, &status);
    if (U_FAILURE(status))
        return {};
    return Utf16_To_Gbk(text);
}

std::filesystem::path Gbk_To_Path(std::string_view gbk)
{
    const std::string utf8 = Gbk_To_Utf8(gbk);
    // The char8_t string tells the path that its bytes are UTF-8; a plain std::string would be
    // read in the platform's narrow encoding, which on Windows is a code page.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Path_To_Gbk(const std::filesystem::path& path)
{
    const std::u8string utf8 = path.u8string();
    return Utf8_To_Gbk(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}
