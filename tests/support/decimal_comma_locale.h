#pragma once
// Switches LC_NUMERIC to a decimal-comma locale for the lifetime of the object, when one is
// available (the test build makes de_DE under its own LOCPATH), and restores the previous one.

#include <clocale>
#include <string>

class Decimal_Comma_Locale {
public:
    Decimal_Comma_Locale() : Previous(std::setlocale(LC_NUMERIC, nullptr))
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
            if (std::setlocale(LC_NUMERIC, name)) {
                Active_ = true;
                return;
            }
    }
    ~Decimal_Comma_Locale() { std::setlocale(LC_NUMERIC, Previous.c_str()); }
    Decimal_Comma_Locale(const Decimal_Comma_Locale&) = delete;
    Decimal_Comma_Locale& operator=(const Decimal_Comma_Locale&) = delete;

    bool Active() const { return Active_; }

private:
    std::string Previous;
    bool Active_ = false;
};
