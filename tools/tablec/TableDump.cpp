/*
 * Prints a binary table as lines of JSON by loading it through the game's table model. DumpTable
 * installs a resource reader that serves the given file under the table's packaged path, then
 * captures the log while VisitRowType picks the row type and the model is built. WriteRow prints
 * each row, and the captured lines go to err afterwards and decide the result.
 */
#include "tools/tablec/TableDump.h"

#include "engine/core/Log.h"
#include "game/tables/format/TableModelImpl.h"
#include "game/tables/format/TableTypes.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace tablec {
namespace {

// The shortest text that reads back as the same float, so a dump shows 0.1 and not 0.100000001.
std::string FloatText(float value) {
    // JSON has no infinity or NaN, so null stands in.
    if (!std::isfinite(value)) return "null";
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : "null";
}

std::string ValueText(int32_t value) {
    return std::to_string(value);
}
std::string ValueText(float value) {
    return FloatText(value);
}
std::string ValueText(const std::string& value) {
    return nlohmann::json(value).dump();
}

// Builds the object by hand so that columns keep the order of ForEachColumn and floats go through
// FloatText.
template <class Row> void WriteRow(const Row& row, std::ostream& out) {
    out << '{';
    bool first = true;
    LocalModels::ForEachColumn<Row>([&](const auto& column) {
        out << (first ? "" : ",") << nlohmann::json(std::string(column.name)).dump() << ':'
            << ValueText(row.*column.member);
        first = false;
    });
    out << "}\n";
}

// The reader knows only the packaged path it was asked for; the person dumping gave a file.
std::string NamingTheFile(std::string text, const std::string& resource, const std::string& file) {
    // The search resumes after the inserted name, since file may itself end in resource; searching
    // from the same spot would then never finish.
    for (size_t at = text.find(resource); at != std::string::npos; at = text.find(resource, at + file.size()))
        text.replace(at, resource.size(), file);
    return text;
}

} // namespace

DumpResult DumpTable(const std::filesystem::path& file, std::string_view table, std::ostream& out,
                     std::ostream& err) {
    const std::string resource = "Pack/ExcelData/" + std::string(table);
    LocalModels::SetResourceReader([&](const std::string& path) -> std::optional<std::vector<uint8_t>> {
        if (path != resource) return std::nullopt;
        return LocalModels::ReadWholeFile(file);
    });
    umbra::log::Capture capture;
    // Off before the model is built, so what loading logs goes to err without being echoed as
    // well.
    umbra::log::SetEchoToPlatform(false);
    const bool known = LocalModels::VisitRowType(table, [&]<class Row>(std::type_identity<Row>) {
        const LocalModels::ModelImpl::TableModelImpl<Row> model;
        for (const auto& row : model.GetAllElement())
            WriteRow(*row, out);
    });
    umbra::log::SetEchoToPlatform(true);
    for (const umbra::log::Line& line : capture.Lines())
        err << NamingTheFile(line.text, resource, file.string()) << "\n";
    if (!known) return DumpResult::UnknownTable;
    return capture.Lines().empty() ? DumpResult::Clean : DumpResult::Logged;
}

} // namespace tablec
