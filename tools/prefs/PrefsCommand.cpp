/*
 * Parses a command line, runs its verb on the preferences file and returns an exit code. Run
 * answers a request for help first; otherwise ParseCommandLine checks the verb and its operand
 * count against VerbOperands, and only a command that passes reaches Session. There list and get
 * open the shared Prefs store read-only, set opens it for writing and closes it again, and check
 * examines the file without opening that store. Results go to one stream and problems to another,
 * so a script can read the output alone.
 */
#include "tools/prefs/PrefsCommand.h"

#include "engine/core/DecimalText.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "game/frame/PlayerPrefsTools.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <variant>

namespace umbra::prefs_tool {
namespace {

constexpr const char* kUsage =
    "usage: umbra-prefs --data-dir DIR VERB\n"
    "       umbra-prefs --help                  this text\n"
    "  list                                     every key: KEY<TAB>KIND<TAB>VALUE\n"
    "  get KEY                                  the stored value alone (exit 1 when absent)\n"
    "  set KEY int|float|string|bool|double VALUE\n"
    "                                           writes with the game's encodings\n"
    "  check                                    exit 1 unless the file is sound (changes nothing)\n";

// ParseCommandLine has matched the operand count to the verb before handing this out, which is why
// Session indexes the operands without checking.
struct Command {
    std::filesystem::path dataDir;
    std::string verb;
    std::vector<std::string> operands;
};

/// The operands each verb takes, as the usage names them.
const std::map<std::string, std::vector<std::string>, std::less<>>& VerbOperands() {
    // A new verb needs an entry here and one in the table of Session::Run, whose at() throws for a
    // verb it lacks.
    static const std::map<std::string, std::vector<std::string>, std::less<>> operands = {
        {"list", {}}, {"get", {"KEY"}}, {"set", {"KEY", "KIND", "VALUE"}}, {"check", {}}};
    return operands;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

/// The command, or what is wrong with the command line (empty when it gives nothing at all).
std::variant<Command, std::string> ParseCommandLine(const std::vector<std::string>& args) {
    // An empty problem tells Run to print the usage without a complaint above it.
    if (args.empty()) return std::string();
    if (args[0] != "--data-dir")
        return "unknown option '" + args[0] + "' (the command line starts with --data-dir DIR)";
    if (args.size() < 2 || args[1].empty()) return std::string("--data-dir needs a folder");
    if (args.size() < 3) return std::string("no verb after --data-dir " + args[1]);
    // The size checks above make begin() + 3 valid. With exactly three words the operands are
    // empty, as list and check need.
    Command command{args[1], args[2], {args.begin() + 3, args.end()}};
    const auto verb = VerbOperands().find(command.verb);
    if (verb == VerbOperands().end()) return "unknown verb '" + command.verb + "'";
    // For example, "list x" yields "list takes no operands, not 'x'", and "get" alone yields "get
    // takes KEY, not ''".
    if (verb->second.size() != command.operands.size()) {
        const std::string wanted = verb->second.empty() ? "no operands" : Joined(verb->second);
        return command.verb + " takes " + wanted + ", not '" + Joined(command.operands) + "'";
    }
    return command;
}

// Looks at every argument, so help is given even when the rest of the command line is wrong.
bool AsksForHelp(const std::vector<std::string>& args) {
    return std::any_of(args.begin(), args.end(),
                       [](const std::string& arg) { return arg == "--help" || arg == "-h"; });
}

/// Keeps one entry on one line whatever the value holds.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        // The backslash is doubled so the output stays unambiguous: a real line break becomes \n,
        // while a backslash followed by an n in the value becomes \\n.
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

// The whole text must be a number that fits an int: "12x" stops early at the x, "2147483648" is
// out of range, and from_chars takes neither an empty text nor a leading plus.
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
    // 1e39 is finite as a double but becomes infinite as a float, so it is refused rather than
    // stored as infinity.
    if (std::isinf(narrowed) && !std::isinf(*value)) return std::nullopt;
    return narrowed;
}

using Writer = std::function<void(const std::string& key)>;

/// The write of VALUE as KIND through the game's own encodings; nothing when VALUE does not fit KIND.
std::optional<Writer> ValueWriter(const std::string& kind, const std::string& text) {
    // The closure keeps its own copy of the value in its parsed type, and that type decides how
    // SetData is called. Each branch below must therefore pass an optional of exactly the type its
    // kind stands for.
    const auto writerOf = [](const auto& parsed) -> std::optional<Writer> {
        if (!parsed) return std::nullopt;
        return [value = *parsed](const std::string& key) { PlayerPrefsTools::SetData(key, value); };
    };
    // Any text fits this kind, the empty one included; the optional only lets it share the path of
    // the others.
    if (kind == "string") return writerOf(std::optional<std::string>(text));
    if (kind == "int") return writerOf(ParseInt(text));
    if (kind == "float") return writerOf(ParseFloat(text));
    if (kind == "bool") return writerOf(ParseBool(text));
    if (kind == "double") return writerOf(ParseDecimal(text));
    return std::nullopt;
}

// Lets Set tell an unknown kind from a value that does not fit, since ValueWriter returns nothing
// for both. The names must match those in ValueWriter.
bool IsKindName(const std::string& kind) {
    return kind == "int" || kind == "float" || kind == "string" || kind == "bool" || kind == "double";
}

// One run of one command. It keeps references to the command and the streams, so they must outlive
// it; in Run below, the command lives in a local that lasts until the verb has returned.
class Session {
public:
    Session(const Command& command, std::ostream& out, std::ostream& err)
        : command_(command), file_(command.dataDir / Prefs::kFileName), out_(out), err_(err) {}

    int Run() {
        static const std::map<std::string, int (Session::*)()> verbs = {{"list", &Session::List},
                                                                        {"get", &Session::Get},
                                                                        {"set", &Session::Set},
                                                                        {"check", &Session::Check}};
        // The error code overload reports a missing folder through the status instead of throwing.
        std::error_code error;
        const auto folder = std::filesystem::status(command_.dataDir, error);
        // Something that exists but is not a folder stops every verb. A missing folder stops all
        // but set, which goes on to Prefs::Open; so check on a missing folder exits with 2, not 1.
        if (std::filesystem::exists(folder) && !std::filesystem::is_directory(folder))
            return Failure("--data-dir " + command_.dataDir.string() + " is not a folder");
        if (!std::filesystem::exists(folder) && command_.verb != "set")
            return Failure("--data-dir " + command_.dataDir.string() + ": no such folder");
        return (this->*verbs.at(command_.verb))();
    }

private:
    // Returns the exit code so that a caller can report and leave in one statement.
    int Failure(const std::string& problem) {
        err_ << "umbra-prefs: " << problem << '\n';
        return kUsageOrFailure;
    }

    /// Opens the file for reading; a missing file is an empty store, a damaged one is left alone.
    std::optional<int> OpenForReading() {
        // An empty result means go on; a value is the exit code the verb must return at once.
        std::error_code error;
        if (!std::filesystem::exists(file_, error)) return std::nullopt;
        if (!Prefs::Store().OpenReadOnly(file_)) return Failure(Prefs::Store().OpenError());
        return std::nullopt;
    }

    // Keys and values are escaped so that a tab or line break inside them cannot pass for a column
    // or the end of an entry.
    int List() {
        if (const auto failed = OpenForReading()) return *failed;
        for (const StoreEntry& entry : Prefs::Store().List())
            out_ << Escaped(entry.key) << '\t' << KindName(entry.kind) << '\t' << Escaped(entry.value)
                 << '\n';
        return kOk;
    }

    // Prints the value unescaped, unlike List, so a value with line breaks spans several lines. An
    // absent key prints nothing and shows only in the exit code.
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
        if (!IsKindName(kind))
            return Failure("unknown kind '" + kind + "' (int, float, string, bool or double)");
        // Kind and value are settled before the store is opened, so a bad operand never touches
        // the file.
        const std::optional<Writer> writer = ValueWriter(kind, text);
        if (!writer) return Failure("\"" + text + "\" is not a value of kind " + kind);
        if (!Prefs::Open(command_.dataDir, DamagedFile::Refuse)) return Failure(Prefs::Store().OpenError());
        // The game's setters report nothing; a failed write shows as an error line of the store.
        const log::Capture capture;
        (*writer)(key);
        // Closing comes before the captured lines are read, so an error logged while closing also
        // counts as a failed write.
        Prefs::Close();
        for (const log::Line& line : capture.Lines())
            if (line.level == log::Level::Error) return Failure("the value was not stored");
        return kOk;
    }

    int Check() {
        // Does not go through OpenForReading, so a missing file is also left for CheckFile to
        // judge.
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
    // Tested before parsing, so help needs no --data-dir. It goes to the result stream with kOk,
    // while the usage after a mistake goes to the problem stream.
    if (AsksForHelp(args)) {
        out << kUsage;
        return kOk;
    }
    const std::variant<Command, std::string> parsed = ParseCommandLine(args);
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
        if (!problem->empty()) err << "umbra-prefs: " << *problem << '\n';
        err << kUsage;
        return kUsageOrFailure;
    }
    return Session(std::get<Command>(parsed), out, err).Run();
}

} // namespace umbra::prefs_tool
