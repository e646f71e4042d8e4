#pragma once
// The names of a save's temporaries: ".<name>.<number>.tmp" beside the file <name>, and the test
// that an entry of the folder is one of them (a killed save's, for the next save to remove). For
// the narrow names of POSIX systems and the wide names of Windows alike.

#include <random>
#include <string>

namespace platform {

// ".<name>.<number>.tmp" with a fresh random number.
template <typename Char>
std::basic_string<Char> Temporary_Name(const std::basic_string<Char>& name)
{
    static thread_local std::minstd_rand generator(std::random_device{}());
    const std::string number = std::to_string(generator());
    std::basic_string<Char> temporary(1, Char('.'));
    temporary += name;
    temporary += Char('.');
    temporary.append(number.begin(), number.end());
    for (const char c : std::string(".tmp"))
        temporary += Char(c);
    return temporary;
}

// Whether entry is ".<name>.<digits>.tmp".
template <typename Char>
bool Is_Temporary_Of(const std::basic_string<Char>& entry, const std::basic_string<Char>& name)
{
    std::basic_string<Char> prefix(1, Char('.'));
    prefix += name;
    prefix += Char('.');
    const std::basic_string<Char> suffix{Char('.'), Char('t'), Char('m'), Char('p')};
    if (entry.size() <= prefix.size() + suffix.size() || entry.compare(0, prefix.size(), prefix) != 0 ||
        entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < entry.size() - suffix.size(); ++i)
        if (entry[i] < Char('0') || entry[i] > Char('9'))
            return false;
    return true;
}

}  // namespace platform
