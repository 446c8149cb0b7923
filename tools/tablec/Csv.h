#pragma once
// A strict CSV reader for table sources: comma-separated fields, double-quoted fields that may hold
// commas, semicolons, line breaks and doubled quotes, UTF-8 with an optional byte-order mark.
#include <string>
#include <string_view>
#include <vector>

namespace tablec {

struct CsvRecord {
    int line = 0; // line of the source where the record starts, counted from 1
    std::vector<std::string> fields;
};

struct CsvProblem {
    int line = 0;
    std::string message;
};

struct CsvDocument {
    std::vector<CsvRecord> records; // blank lines are left out
    std::vector<CsvProblem> problems;
};

/// Splits the text into records; a malformed record is reported and left out.
CsvDocument ParseCsv(std::string_view text);

} // namespace tablec
