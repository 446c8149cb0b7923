/*
 * Splits list text into pairs and sets aside the parts that are not pairs.
 */
#include "game/tables/format/PairList.h"

PairList ParsePairList(std::string_view text) {
    PairList list;
    while (!text.empty()) {
        const size_t end = text.find(';');
        const std::string_view part = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (part.empty()) continue;
        const size_t comma = part.find(',');
        // For "1,2;;3;4,5,6" the only entry is 1 and 2; "3" and "4,5,6" land in malformed.
        if (comma == std::string_view::npos || part.find(',', comma + 1) != std::string_view::npos) {
            list.malformed.push_back(part);
        } else {
            list.entries.push_back({part.substr(0, comma), part.substr(comma + 1)});
        }
    }
    return list;
}
