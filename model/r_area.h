#pragma once
// One test area: 16 rebound readings and the two values the engine derives from them.

#include <cstdint>
#include <iosfwd>

inline constexpr int Readings_Per_Area = 16;

class R_Area {
public:
    R_Area() = default;
    virtual ~R_Area() = default;
    R_Area(const R_Area&) = default;
    R_Area& operator=(const R_Area&) = default;

    float Rebound_Avg = 0.0f;
    float Strength = 0.0f;
    std::uint8_t Readings[Readings_Per_Area] = {};

    void Clear();

    // Project-file form: Rebound_Avg, Strength (little-endian floats), then the 16 readings.
    bool Read(std::istream& in);
    bool Write(std::ostream& out) const;
};
