#pragma once
// Dates are stored as "yyyy-mm-dd" texts. The date edits work with day numbers counted from
// 1899-12-30 (day 0, "no date"). The current date comes from Today_Text(), which tests can pin.

#include <optional>
#include <string>
#include <string_view>

struct Civil_Date {
    int Year = 1899;
    int Month = 12;
    int Day = 30;
    friend bool operator==(const Civil_Date&, const Civil_Date&) = default;
};

// Reads "y-m-d" (three decimal numbers separated by '-', blanks around the text ignored, year
// 1..9999, a real calendar date); none when the text is not such a date.
std::optional<Civil_Date> Parse_Date_Text(std::string_view text);
// A date as a user types it into a date field, always the whole date: eight digits "yyyymmdd",
// or year, month and day separated by '-', '/' or '.' ("2023-11-5"); none for anything else,
// a part of a date or a day the calendar does not have.
std::optional<Civil_Date> Parse_Typed_Date(std::string_view text);
std::string Format_Date_Text(const Civil_Date& date);   // "yyyy-mm-dd"

long Day_Number(const Civil_Date& date);                // 1899-12-30 is 0
Civil_Date Date_From_Day_Number(long day_number);

std::string Today_Text();                               // local date, "yyyy-mm-dd"
void Pin_Today(std::optional<std::string> date_text);   // tests: a fixed "today"; none un-pins
