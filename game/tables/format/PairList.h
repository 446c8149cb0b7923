#pragma once
// The "a,b;c,d" lists of the tables (character bonuses, a level's guard mix).
#include <string_view>
#include <vector>

struct PairEntry {
    std::string_view first;
    std::string_view second;
};

struct PairList {
    std::vector<PairEntry> entries;
    std::vector<std::string_view> malformed; // non-empty parts without exactly one ","
};

/// Splits text at ";" and every non-empty part at ","; the views point into text.
PairList ParsePairList(std::string_view text);
