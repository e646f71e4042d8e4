#pragma once
// What an export answers: whether the file was written, why not when the cause is known, and the
// notes that go with a file that was written (a text cut at a cell's limit).

#include <string>
#include <vector>

struct Export_Outcome {
    bool Written = false;
    std::string Reason;                  // UTF-8; empty when written or when the cause is unknown
    std::vector<std::string> Warnings;   // UTF-8, one note each; only with Written
};
