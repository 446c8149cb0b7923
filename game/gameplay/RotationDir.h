#pragma once
// Which way a guard turns: a quarter left or right, or about; NotSpecified draws one of the three.
#include <cstdint>

enum class RotationDir : int32_t { NotSpecified = 0, Left = 1, Right = 2, Backword = 3 };

inline constexpr struct {
    const char* name;
    RotationDir value;
} RotationDirNames[] = {{"NotSpecified", RotationDir::NotSpecified},
                        {"Left", RotationDir::Left},
                        {"Right", RotationDir::Right},
                        {"Backword", RotationDir::Backword}};
