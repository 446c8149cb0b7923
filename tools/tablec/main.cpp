// umbra-tablec: compiles table sources (CSV) into the game's binary table files, and dumps binary tables.
//   umbra-tablec --out DIR SOURCE.csv...     writes DIR/<table> for every source, or nothing at all
//   umbra-tablec --dump FILE --table NAME    one JSON object per row on stdout, the reader's log on stderr
#include "engine/core/Log.h"
#include "game/tables/format/TableSchemas.h"
#include "tools/common/AtomicFile.h"
#include "tools/tablec/TableCompiler.h"
#include "tools/tablec/TableDump.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Exit statuses: bad sources, unreadable files and failed writes give 1; a command line that can't
// be acted on, including an unknown --table name, gives 2.
constexpr int DataError = 1;
constexpr int UsageError = 2;

constexpr const char* UsageText = "usage: umbra-tablec --out DIR SOURCE.csv...\n"
                                  "       umbra-tablec --dump FILE --table NAME\n";

int Usage(const std::string& problem) {
    std::cerr << "umbra-tablec: " << problem << "\n" << UsageText;
    return UsageError;
}

// Works in two passes: compile all sources and print their errors, then write. With one bad source
// out of five the other four are still checked, but no file is touched.
int Compile(const fs::path& outDir, const std::vector<fs::path>& sources) {
    std::vector<tablec::CompiledTable> tables;
    bool failed = false;
    for (const fs::path& source : sources) {
        tables.push_back(tablec::CompileTableSource(source));
        for (const std::string& error : tables.back().errors)
            std::cerr << error << "\n";
        failed = failed || !tables.back().errors.empty();
    }
    if (failed) return DataError;
    std::error_code error;
    // The error isn't tested here: a directory that couldn't be created makes the first write
    // below fail.
    fs::create_directories(outDir, error);
    for (const tablec::CompiledTable& table : tables) {
        if (!umbra::tools::WriteFileAtomically(outDir / table.table, table.bytes)) {
            std::cerr << "umbra-tablec: cannot write " << (outDir / table.table).string() << "\n";
            return DataError;
        }
    }
    return 0;
}

int Dump(const fs::path& file, const std::string& table) {
    std::error_code error;
    // Checked up front so that a wrong path gets a plain message instead of the reader's log. The
    // error_code overloads don't throw when the path can't be queried.
    if (!fs::is_regular_file(file, error)) {
        std::cerr << "umbra-tablec: cannot read " << file.string()
                  << (fs::exists(file, error) ? ": it is not a regular file\n" : ": no such file\n");
        return DataError;
    }
    switch (tablec::DumpTable(file, table, std::cout, std::cerr)) {
    case tablec::DumpResult::Clean:
        return 0;
    case tablec::DumpResult::Logged:
        return DataError;
    case tablec::DumpResult::UnknownTable:
        break;
    }
    // Reached for an unknown table alone, as the other results return inside the switch.
    std::string names;
    for (const auto& schema : LocalModels::AllTableSchemas())
        names += " " + std::string(schema.name);
    return Usage("unknown table '" + table + "'; the tables are" + names);
}

} // namespace

// Collects all arguments before acting, so options and sources may come in any order and a
// repeated option keeps its last value.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string outDir, dumpFile, table;
    std::vector<fs::path> sources;
    for (size_t i = 0; i < args.size(); ++i) {
        // Tested before args[++i] may step forward; an option standing last falls through to the
        // "needs a value" branch.
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--help" || args[i] == "-h") {
            std::cout << UsageText;
            return 0;
        }
        if (args[i] == "--out" && hasValue)
            outDir = args[++i];
        else if (args[i] == "--dump" && hasValue)
            dumpFile = args[++i];
        else if (args[i] == "--table" && hasValue)
            table = args[++i];
        else if (args[i] == "--out" || args[i] == "--dump" || args[i] == "--table")
            return Usage(args[i] + " needs a value");
        else if (args[i].starts_with("--"))
            return Usage("unknown option " + args[i]);
        else
            sources.emplace_back(args[i]);
    }
    // A dump file selects dump mode, which refuses sources and --out so the two modes can't be
    // mixed. An option with an empty value counts as not given.
    if (!dumpFile.empty()) {
        if (table.empty() || !sources.empty() || !outDir.empty())
            return Usage("--dump takes one FILE and --table NAME");
        return Dump(dumpFile, table);
    }
    if (outDir.empty() || sources.empty()) return Usage("nothing to do");
    return Compile(outDir, sources);
}
