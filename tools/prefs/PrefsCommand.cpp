#include "tools/prefs/PrefsCommand.h"

#include "engine/core/DecimalText.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "game/frame/PlayerPrefsTools.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

namespace umbra::prefs_tool {
namespace {

constexpr const char* kUsage =
    "usage: umbra-prefs --data-dir DIR VERB\n"
    "  list                                     every key: KEY<TAB>KIND<TAB>VALUE\n"
    "  get KEY                                  the stored value alone (exit 1 when absent)\n"
    "  set KEY int|float|string|bool|double VALUE\n"
    "                                           writes with the game's encodings\n"
    "  check                                    exit 1 unless the file is sound (changes nothing)\n";

struct Command {
    std::filesystem::path dataDir;
    std::string verb;
    std::vector<std::string> operands;
};

std::optional<Command> ParseCommandLine(const std::vector<std::string>& args) {
    Command command;
    size_t i = 0;
    if (args.size() >= 2 && args[0] == "--data-dir") {
        command.dataDir = args[1];
        i = 2;
    }
    if (command.dataDir.empty() || i >= args.size()) return std::nullopt;
    command.verb = args[i];
    command.operands.assign(args.begin() + static_cast<long>(i) + 1, args.end());
    return command;
}

/// Keeps one entry on one line whatever the value holds.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\t')
            escaped += "\\t";
        else
            escaped += c;
    }
    return escaped;
}

std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(const std::string& text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

std::optional<float> ParseFloat(const std::string& text) {
    const std::optional<double> value = ParseDecimal(text);
    if (!value) return std::nullopt;
    const auto narrowed = static_cast<float>(*value);
    if (std::isinf(narrowed) && !std::isinf(*value)) return std::nullopt;
    return narrowed;
}

using Writer = std::function<void(const std::string& key)>;

/// The write of VALUE as KIND through the game's own encodings; nothing when VALUE does not fit KIND.
std::optional<Writer> ValueWriter(const std::string& kind, const std::string& text) {
    const auto writerOf = [](const auto& parsed) -> std::optional<Writer> {
        if (!parsed) return std::nullopt;
        return [value = *parsed](const std::string& key) { PlayerPrefsTools::SetData(key, value); };
    };
    if (kind == "string") return writerOf(std::optional<std::string>(text));
    if (kind == "int") return writerOf(ParseInt(text));
    if (kind == "float") return writerOf(ParseFloat(text));
    if (kind == "bool") return writerOf(ParseBool(text));
    if (kind == "double") return writerOf(ParseDecimal(text));
    return std::nullopt;
}

bool IsKindName(const std::string& kind) {
    return kind == "int" || kind == "float" || kind == "string" || kind == "bool" || kind == "double";
}

class Session {
public:
    Session(const Command& command, std::ostream& out, std::ostream& err)
        : command_(command), file_(command.dataDir / Prefs::kFileName), out_(out), err_(err) {}

    int Run() {
        static const std::map<std::string, std::pair<size_t, int (Session::*)()>> verbs = {
            {"list", {0, &Session::List}},
            {"get", {1, &Session::Get}},
            {"set", {3, &Session::Set}},
            {"check", {0, &Session::Check}}};
        const auto verb = verbs.find(command_.verb);
        if (verb == verbs.end() || verb->second.first != command_.operands.size()) return Usage();
        return (this->*verb->second.second)();
    }

private:
    int Usage() {
        err_ << kUsage;
        return kUsageOrFailure;
    }

    int Failure(const std::string& problem) {
        err_ << "umbra-prefs: " << problem << '\n';
        return kUsageOrFailure;
    }

    /// Opens the file for reading; a missing file is an empty store, a damaged one is left alone.
    std::optional<int> OpenForReading() {
        std::error_code error;
        if (!std::filesystem::exists(file_, error)) return std::nullopt;
        if (!Prefs::Store().OpenReadOnly(file_)) return Failure(Prefs::Store().OpenError());
        return std::nullopt;
    }

    int List() {
        if (const auto failed = OpenForReading()) return *failed;
        for (const StoreEntry& entry : Prefs::Store().List())
            out_ << Escaped(entry.key) << '\t' << KindName(entry.kind) << '\t' << Escaped(entry.value) << '\n';
        return kOk;
    }

    int Get() {
        if (const auto failed = OpenForReading()) return *failed;
        const std::optional<StoreEntry> entry = Prefs::Store().GetEntry(command_.operands[0]);
        if (!entry) return kAbsentOrUnsound;
        out_ << entry->value << '\n';
        return kOk;
    }

    int Set() {
        const std::string& key = command_.operands[0];
        const std::string& kind = command_.operands[1];
        const std::string& text = command_.operands[2];
        if (!IsKindName(kind)) return Usage();
        const std::optional<Writer> writer = ValueWriter(kind, text);
        if (!writer) return Failure("\"" + text + "\" is not a value of kind " + kind);
        if (!Prefs::Open(command_.dataDir, DamagedFile::Refuse)) return Failure(Prefs::Store().OpenError());
        // The game's setters report nothing; a failed write shows as an error line of the store.
        const log::Capture capture;
        (*writer)(key);
        Prefs::Close();
        for (const log::Line& line : capture.Lines())
            if (line.level == log::Level::Error) return Failure("the value was not stored");
        return kOk;
    }

    int Check() {
        const StoreCheck check = KeyValueStore::CheckFile(file_);
        if (check.sound) {
            out_ << "sound\n";
            return kOk;
        }
        err_ << "umbra-prefs: " << check.problem << '\n';
        return kAbsentOrUnsound;
    }

    const Command& command_;
    std::filesystem::path file_;
    std::ostream& out_;
    std::ostream& err_;
};

} // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::optional<Command> command = ParseCommandLine(args);
    if (!command) {
        err << kUsage;
        return kUsageOrFailure;
    }
    return Session(*command, out, err).Run();
}

} // namespace umbra::prefs_tool
