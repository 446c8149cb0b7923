#pragma once
// Languages the game knows; the language table carries texts for English and Chinese only.
#include <cstdint>

enum class LanguageType : int32_t {
    English = 0,
    Chinese = 1,
    Italian = 2,
    Spanish = 3,
    Turkish = 4,
    Arabic = 5,
    India = 6,
    Portuguese = 7,
    Traditionalchinese = 8,
    German = 9,
    French = 10,
    Korean = 11,
    Japanese = 12,
    Russian = 13,
};
