// The table compiler on any source text, with a read-back check: whatever it accepts, the game's reader
// reads without a word, row for row, and writing those rows again gives the very bytes the compiler wrote.
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/TableInput.h"
#include "game/tables/format/TableModelImpl.h"
#include "game/tables/format/TableResources.h"
#include "game/tables/format/TableTypes.h"
#include "game/tables/format/TableWriter.h"
#include "tools/tablec/TableCompiler.h"

namespace {

// Puts the rows through the table writer in ForEachColumn's order, which has to match the
// compiler's column order for the bytes to agree. The member's type picks the call at compile
// time: int32_t, float, and anything else as a string.
template <class Row> std::vector<uint8_t> WriteAgain(const std::vector<std::shared_ptr<const Row>>& rows) {
    LocalModels::TableWriter writer;
    for (const auto& row : rows) {
        writer.BeginRow();
        LocalModels::ForEachColumn<Row>([&](const auto& column) {
            const auto& value = (*row).*column.member;
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, int32_t>)
                writer.Int(value);
            else if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>)
                writer.Float(value);
            else
                writer.String(value);
        });
        writer.EndRow();
    }
    return writer.Finish();
}

// Feeds the compiled bytes to the game's reader from memory and compares what its rows write with
// those same bytes. The reader captures compiled by reference, so it must not be used once the
// caller's table is gone; each call installs a new one before it reads.
void ReadBack(const tablec::CompiledTable& compiled) {
    LocalModels::SetResourceReader([&](const std::string& path) -> std::optional<std::vector<uint8_t>> {
        if (path != "Pack/ExcelData/" + compiled.table) return std::nullopt;
        return compiled.bytes;
    });
    // Has to exist before the model is built, so that lines logged while the table is read are
    // caught for the check at the end.
    umbra::log::Capture capture;
    LocalModels::VisitRowType(compiled.table, [&]<class Row>(std::type_identity<Row>) {
        const LocalModels::ModelImpl::TableModelImpl<Row> model;
        umbra::fuzz::Require(WriteAgain(model.GetAllElement()) == compiled.bytes,
                             "a compiled table reads back to the same rows");
    });
    umbra::fuzz::Require(capture.Lines().empty(), "a compiled table reads without a log line");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    umbra::fuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto input = umbra::fuzz::SplitTableInput(data, size);
    if (!input) return 0;
    // The file is named after the table because the path is all that CompileTableSource is handed.
    const auto source = umbra::fuzz::WriteScratchFile(std::string(input->schema->name) + ".csv", input->file);
    const tablec::CompiledTable compiled = tablec::CompileTableSource(source);
    // The two results must differ: bytes without errors give true != false and pass, while bytes
    // with errors give false != false and fail, as does having neither.
    umbra::fuzz::Require(compiled.errors.empty() != compiled.bytes.empty(),
                         "a source compiles to bytes or to errors, never both or neither");
    if (compiled.errors.empty()) ReadBack(compiled);
    return 0;
}
