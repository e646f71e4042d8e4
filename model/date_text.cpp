/*
 * Turns date texts into calendar dates and day numbers and back, and supplies the current date.
 * Typed input is first rewritten with dashes and then passes through the same parser as stored
 * text, so range and calendar checks sit in one place. Day numbers are counts from 1970-01-01
 * shifted by Day_Zero. The current date is the pinned text if one is set, otherwise the local date
 * from a cache.
 */
#include "date_text.h"

#include <cctype>
#include <cstdio>
#include <ctime>

#include "platform/local_time.h"

namespace {

std::optional<std::string>& Pinned_Today()
{
    static std::optional<std::string> pinned;
    return pinned;
}

bool Is_Leap_Year(long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int Days_In_Month(long year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must already be 1..12, since it indexes the table; Parse_Date_Text checks that
    // first.
    return month == 2 && Is_Leap_Year(year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil-date algorithm).
long Days_From_Civil(long y, long m, long d)
{
    // Years run from March here, so a leap day comes last: 2024-02-29 counts as month 11 of year
    // 2023.
    y -= m <= 2;
    // Division truncates toward zero; the 399 makes negative years round down, so yoe stays in
    // 0..399.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // March 1 gives 0 and February 29 gives 337 + 29 - 1 = 365.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Civil_Date Civil_From_Days(long z)
{
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // Takes out the leap days before dividing: the era's last day, 146096, becomes 145999 and
    // yields year 399, not 400.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0: day 365 gives 1827 / 153 = 11, which is February, and d
    // becomes 365 - 337 + 1 = 29.
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp < 10 ? mp + 3 : mp - 9;
    const long y = yoe + era * 400 + (m <= 2);
    return Civil_Date{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

// Equals -25569, so 1970-01-01 has day number 25569.
const long Day_Zero = Days_From_Civil(1899, 12, 30);

bool Is_Blank(char c) { return c == ' ' || c == '\t'; }

// Reads an unsigned decimal number of at most `max_digits` digits at `pos`.
std::optional<long> Read_Number(std::string_view text, std::size_t& pos, int max_digits)
{
    long value = 0;
    int digits = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        // Checked before the digit is added; the callers' limit of 9 keeps the value within a
        // 32-bit long.
        if (++digits > max_digits)
            return std::nullopt;
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

std::string Local_Today_Text()
{
    // The text is rebuilt only when the clock has moved on, so constructing many components in
    // a row (loading a large project) does not format the date for each one.
    static std::time_t cached_time = -1;
    static std::string cached_text;
    const std::time_t now = std::time(nullptr);
    // The empty test matters if std::time fails: its -1 equals the initial cached_time.
    if (now == cached_time && !cached_text.empty())
        return cached_text;
    const std::tm local = platform::Local_Time(now);
    cached_text = Format_Date_Text(Civil_Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
    cached_time = now;
    return cached_text;
}

}  // namespace

std::optional<Civil_Date> Parse_Date_Text(std::string_view text)
{
    while (!text.empty() && Is_Blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && Is_Blank(text.back()))
        text.remove_suffix(1);
    std::size_t pos = 0;
    const auto year = Read_Number(text, pos, 9);
    if (!year || pos >= text.size() || text[pos++] != '-')
        return std::nullopt;
    const auto month = Read_Number(text, pos, 9);
    if (!month || pos >= text.size() || text[pos++] != '-')
        return std::nullopt;
    const auto day = Read_Number(text, pos, 9);
    // Anything after the day refuses the text, such as a fourth part.
    if (!day || pos != text.size())
        return std::nullopt;
    if (*year < 1 || *year > 9999 || *month < 1 || *month > 12)
        return std::nullopt;
    if (*day < 1 || *day > Days_In_Month(*year, static_cast<int>(*month)))
        return std::nullopt;
    return Civil_Date{static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day)};
}

std::optional<Civil_Date> Parse_Typed_Date(std::string_view text)
{
    std::string dashed(text);
    const bool digits_only = !dashed.empty() && dashed.find_first_not_of("0123456789") == std::string::npos;
    if (digits_only) {
        if (dashed.size() != 8)
            return std::nullopt;
        // "20231105" becomes "2023-11-05".
        dashed = dashed.substr(0, 4) + '-' + dashed.substr(4, 2) + '-' + dashed.substr(6, 2);
    } else {
        // One kind of separator, between the three parts.
        const std::size_t first = dashed.find_first_of("-/.");
        if (first == std::string::npos)
            return std::nullopt;
        const char separator = dashed[first];
        for (char& c : dashed)
            if (c == '-' || c == '/' || c == '.') {
                // Refuses mixed separators such as "2023-11/5"; the number of parts is left to
                // Parse_Date_Text.
                if (c != separator)
                    return std::nullopt;
                c = '-';
            }
    }
    return Parse_Date_Text(dashed);
}

std::string Format_Date_Text(const Civil_Date& date)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
    return text;
}

long Day_Number(const Civil_Date& date)
{
    return Days_From_Civil(date.Year, date.Month, date.Day) - Day_Zero;
}

Civil_Date Date_From_Day_Number(long day_number)
{
    return Civil_From_Days(day_number + Day_Zero);
}

std::string Today_Text()
{
    // A pinned text is returned as given, without being parsed or reformatted.
    if (const auto& pinned = Pinned_Today())
        return *pinned;
    return Local_Today_Text();
}

void Pin_Today(std::optional<std::string> date_text)
{
    Pinned_Today() = std::move(date_text);
}
