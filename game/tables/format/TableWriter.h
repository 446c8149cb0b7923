#pragma once
// Encodes rows in the table file format the reader expects (big-endian, self-counting string lengths,
// each row led by its byte length). The table compiler, the benchmarks and the tests build files with it.
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace LocalModels {

/// A value that the format cannot hold (a string or row too long for its 16-bit length); the row being
/// written is dropped, the rows before it stay.
class TableWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TableWriter {
public:
    static constexpr int MaxStringBytes = 32767 - 2;

    void BeginRow();
    void Int(int32_t value);
    void Float(float value);
    void String(std::string_view text);
    /// Closes the row and writes its length field (the row's bytes, the length field included).
    void EndRow();
    /// The whole file: row count, then the rows.
    std::vector<uint8_t> Finish() const;

private:
    void Put(uint64_t value, int bytes);

    std::vector<uint8_t> rows_;
    size_t rowStart_ = 0;
    int32_t rowCount_ = 0;
};

} // namespace LocalModels
