/*
 * Builds a table file in memory: rows are appended to one buffer, and Finish puts the row count in
 * front of them. Each row's values must stand between BeginRow and EndRow, because the length
 * field is reserved first and filled in once the row's size is known. A row that fails is cut back
 * to its start, so writing can go on with another BeginRow.
 */
#include "game/tables/format/TableWriter.h"

#include <bit>
#include <limits>
#include <string>

namespace LocalModels {

// Appends the lowest bytes of value, most significant first: Put(258, 2) appends 1, then 2.
void TableWriter::Put(uint64_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        rows_.push_back(static_cast<uint8_t>(value >> shift));
}

void TableWriter::BeginRow() {
    rowStart_ = rows_.size();
    Put(0, 2);
}

void TableWriter::Int(int32_t value) {
    Put(static_cast<uint32_t>(value), 4);
}

void TableWriter::Float(float value) {
    Put(std::bit_cast<uint32_t>(value), 4);
}

void TableWriter::String(std::string_view text) {
    if (text.size() > MaxStringBytes) {
        rows_.resize(rowStart_);
        throw TableWriteError("text of " + std::to_string(text.size()) + " bytes is longer than the " +
                              std::to_string(MaxStringBytes) + " a table string can hold");
    }
    // The length counts its own two bytes: "abc" is stored as 5 and three characters, empty text
    // as 2.
    Put(text.size() + 2, 2);
    rows_.insert(rows_.end(), text.begin(), text.end());
}

void TableWriter::EndRow() {
    const size_t length = rows_.size() - rowStart_;
    if (length > static_cast<size_t>(std::numeric_limits<int16_t>::max())) {
        rows_.resize(rowStart_);
        throw TableWriteError("row of " + std::to_string(length) +
                              " bytes is longer than the 32767 a row can hold");
    }
    // Fills the two bytes BeginRow reserved; a row of 300 bytes gets 1 and 44.
    rows_[rowStart_] = static_cast<uint8_t>(length >> 8);
    rows_[rowStart_ + 1] = static_cast<uint8_t>(length);
    ++rowCount_;
}

// Call it with no row open: the bytes of an unclosed row would be copied but not counted. Without
// rows the result is four zero bytes.
std::vector<uint8_t> TableWriter::Finish() const {
    std::vector<uint8_t> file;
    file.reserve(rows_.size() + 4);
    for (int shift = 24; shift >= 0; shift -= 8)
        file.push_back(static_cast<uint8_t>(static_cast<uint32_t>(rowCount_) >> shift));
    file.insert(file.end(), rows_.begin(), rows_.end());
    return file;
}

} // namespace LocalModels
