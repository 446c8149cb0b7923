#pragma once
// Serves table files from memory for one test and points the reader back at the packaged tree after it.
#include "game/tables/TableResources.h"

#include <map>
#include <string>
#include <vector>

namespace umbra::test {

class ScopedTableFiles {
public:
    ScopedTableFiles() {
        LocalModels::SetResourceReader(
            [this](const std::string& path) -> std::optional<std::vector<uint8_t>> {
                requested.push_back(path);
                auto found = files.find(path);
                if (found == files.end()) return std::nullopt;
                return found->second;
            });
    }
    ~ScopedTableFiles() { LocalModels::SetResourceRoot(UMBRA_ASSET_DIR); }
    ScopedTableFiles(const ScopedTableFiles&) = delete;
    ScopedTableFiles& operator=(const ScopedTableFiles&) = delete;

    /// Serves bytes as the file of the table.
    void Put(const std::string& table, std::vector<uint8_t> bytes) {
        files["Pack/ExcelData/" + table] = std::move(bytes);
    }

    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<std::string> requested; // every path asked for, in order
};

} // namespace umbra::test
