// Runs the built umbra-tablec on table sources: bad sources fail with file:line and write nothing;
// every shipped source compiles and dumps back to exactly its own rows.
#include "game/tables/format/TableSchemas.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// The exit code is -1 when the process did not end by exiting, for instance when a signal stopped
// it.
struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Nothing can be escaped inside single quotes in a shell, so a quote in the text closes the
// string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. Empty text becomes ''
// and still counts as an argument.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as empty text, not
// as an error.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An independent reading of the sources, to check the tool against: fields split at commas outside
// quotes, doubled quotes inside quotes.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
    // One record with one empty field is there from the start, so back() is valid for the first
    // character.
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The doubled quote has to be tested before the single one, or each half would switch the
        // quoting off and on and the quote itself would be lost. The ++i steps over the second
        // half.
        if (quoted && c == '"' && i + 1 < text.size() && text[i + 1] == '"')
            records.back().back() += text[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ',')
            records.back().emplace_back();
        else if (!quoted && c == '\n')
            records.emplace_back(1);
        else if (!(c == '\r' && !quoted))
            records.back().back() += c;
    }
    // A line end opens a new record at once, so the last line end and each blank line leave a
    // record of one empty field: "a,b\n" gives two records before this step and one after it. A
    // line holding only a comma has two fields and stays.
    std::erase_if(records, [](const auto& r) { return r.size() == 1 && r[0].empty(); });
    return records;
}

class TableCompilerTest : public ::testing::Test {
protected:
    // Goes through the shell, so each argument is quoted and both streams are redirected into
    // files. The next call overwrites those files, but the returned result holds its own copy of
    // the text, so earlier results stay usable.
    ToolRun Run(const std::vector<std::string>& args) {
        std::string command = Quoted(std::string(UMBRA_BIN_DIR) + "/umbra-tablec");
        for (const std::string& arg : args)
            command += " " + Quoted(arg);
        const fs::path out = logs / "out", err = logs / "err";
        command += " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
        const int status = std::system(command.c_str());
        // The status from system() is encoded: the exit code can be taken out of it only when the
        // process exited normally.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
    }

    // Binary mode matters because some sources carry carriage returns or broken UTF-8 on purpose.
    // The file's name matters as well, since the tool takes the table from it: Weapon_Item.csv is
    // refused as an unknown table.
    fs::path Source(const std::string& name, const std::string& text) {
        std::ofstream(sources / name, std::ios::binary) << text;
        return sources / name;
    }

    // Kept apart so that an empty output folder proves that no table was written; the sources and
    // the captured streams would otherwise lie in it.
    umbra::test::TempFolder sources, output, logs;
};

const char* kLanguageHeader = "id,des,english,chinese\n";

// One guard row of the given type, every other column sound.
std::string EnemySource(const std::string& type) {
    // The type goes in without quotes, so it must not contain a comma, which would shift the
    // columns after it.
    return "ID,Type,AttackAngle,AttackDistance,VisualAngle,VisualDistance,VisualDistance1,VisualDistance2,"
           "ListenRangeA,ListenRangeB,Hp,MoveSpeed,SearchSpeed,VigilanceMoveSpeed,PreDistance,AttackDamage,"
           "AttackCD,Reward,IdleAni,MoveAni,AttackAni\n1," +
           type + ",60,2,90,5,6,7,3,4,100,2,3,4,1,20,1,50,Idle,Run,Attack\n";
}

// One character row with the given hit points, damage and bonus list (quoted as the CSV needs).
std::string ActorSource(const std::string& hp, const std::string& damage, const std::string& bonus) {
    // Only the bonus list is put in quotes, because its entries contain commas: "0,0.2;2,50" has
    // to stay one field.
    return "ID,Icon,Prefab,Hp,MoveSpeed,AttackDamage,AttackDistance,AttackInterval,AttributeAddition,Weight,"
           "IdleAni,MoveAni\n1,i,p," +
           hp + ",6," + damage + ",2,0.8,\"" + bonus + "\",0,Idle,Run\n";
}

// One level row with the given guard list.
std::string LevelSource(const std::string& guards) {
    // Each guard entry is a type and a count, with semicolons between entries, so the list needs
    // quotes as well.
    return "ID,Prefab,RewardGold,Enemy,IsRewardLevel,RewardMultiple\n2,Level2,150,\"" + guards + "\",0,1\n";
}

struct BadSource {
    const char* name;
    const char* file;
    std::string text;
    // May be only the start of the message: the IntOutOfRange case stops after the value.
    const char* error; // expected after "<path>:"
};

TEST_F(TableCompilerTest, BadSourcesFailWithFileAndLineAndWriteNothing) {
    const std::string header = kLanguageHeader;
    const BadSource cases[] = {
        {"WrongFieldCount", "Language_Item.csv", header + "1,a,b,c\n2,a,b\n",
         "3: 3 fields, Language_Item has 4 columns"},
        {"IntNotANumber", "Language_Item.csv", header + "x1,a,b,c\n",
         "2: column id: 'x1' is not a whole number"},
        {"IntOutOfRange", "Language_Item.csv", header + "4294967296,a,b,c\n", "2: column id: '4294967296'"},
        {"FloatNotANumber", "Actor_Item.csv",
         "ID,Icon,Prefab,Hp,MoveSpeed,AttackDamage,AttackDistance,AttackInterval,AttributeAddition,Weight,"
         "IdleAni,"
         "MoveAni\n1,i,p,100,fast,50,2,0.8,,0,Idle,Run\n",
         "2: column MoveSpeed: 'fast' is not a decimal number"},
        {"GuardTypeBelowTheKnownOnes", "Enemy_Item.csv", EnemySource("-2147483648"),
         "2: column Type: '-2147483648' is not a whole number between 1 and 3"},
        {"GuardTypeAboveTheKnownOnes", "Enemy_Item.csv", EnemySource("4"),
         "2: column Type: '4' is not a whole number between 1 and 3"},
        {"HitPointsBeyondTheRange", "Actor_Item.csv", ActorSource("2000000000", "50", "0,0.5"),
         "2: column Hp: '2000000000' is not a whole number between 1 and 1000000"},
        {"NoHitPoints", "Actor_Item.csv", ActorSource("0", "50", ""),
         "2: column Hp: '0' is not a whole number between 1 and 1000000"},
        {"DamageBeyondTheRange", "Actor_Item.csv", ActorSource("100", "2100000000", "2,0.2"),
         "2: column AttackDamage: '2100000000' is not a whole number between 0 and 1000000"},
        {"BonusFractionBeyondTheRange", "Actor_Item.csv", ActorSource("100", "50", "0,0.2;2,50"),
         "2: column AttributeAddition: bonus '2,50': the fraction is not a decimal number between -0.9 and "
         "10"},
        {"BonusOfAnUnknownAttribute", "Actor_Item.csv", ActorSource("100", "50", "7,0.2"),
         "2: column AttributeAddition: bonus '7,0.2': the attribute is not a whole number between 0 and 4"},
        {"BonusWithoutAFraction", "Actor_Item.csv", ActorSource("100", "50", "0;0.2"),
         "2: column AttributeAddition: entry '0' is not an attribute and a fraction"},
        {"GuardCountBeyondALevel", "Level_Item.csv", LevelSource("1,2147483647"),
         "2: column Enemy: guard entry '1,2147483647': the count is not a whole number between 0 and 8191"},
        {"GuardsTogetherBeyondALevel", "Level_Item.csv", LevelSource("1,5000;2,5000"),
         "2: column Enemy: 10000 guards, more than the 8191 a level holds"},
        {"GuardOfAnUnknownType", "Level_Item.csv", LevelSource("1,3;4,1"),
         "2: column Enemy: guard entry '4,1': the type is not a whole number between 1 and 3"},
        {"UnknownTable", "Weapon_Item.csv", "ID\n1\n", "1: unknown table 'Weapon_Item'"},
        {"UnknownColumn", "Language_Item.csv", "id,des,english,chinese,french\n",
         "1: unknown column 'french'"},
        {"RenamedColumn", "Language_Item.csv", "id,des,English,chinese\n",
         "1: column 3 is 'English', expected 'english'"},
        {"MissingColumn", "Language_Item.csv", "id,des,english\n", "1: missing column 'chinese'"},
        {"DuplicateKey", "Language_Item.csv", header + "1,a,b,c\n2,a,b,c\n1,d,e,f\n",
         "4: duplicate id 1, first used on line 2"},
        {"UnclosedQuote", "Language_Item.csv", header + "1,\"a,b,c\n", "2: a quoted field is never closed"},
        {"InvalidUtf8", "Language_Item.csv", header + "1,a,\xC3\x28,c\n", "2: column english: invalid UTF-8"},
        {"NoHeader", "Language_Item.csv", "", "1: missing the header row"},
    };
    for (const BadSource& c : cases) {
        SCOPED_TRACE(c.name);
        // A sound table goes first on each command line. Without it an empty output folder would
        // show only that the bad table was not written, not that one bad source holds back the
        // good ones.
        const fs::path good =
            Source("Task_Item.csv", "ID,TaskName,Type,Total,Des,RewardType,RewardValue\n1,t,0,1,2001,0,5\n");
        const fs::path bad = Source(c.file, c.text);
        const ToolRun run = Run({"--out", output.Path().string(), good.string(), bad.string()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(bad.string() + ":" + c.error), std::string::npos) << run.err;
        EXPECT_TRUE(fs::is_empty(output.Path())) << "a failed build wrote a table";
        fs::remove(bad);
    }
}

TEST_F(TableCompilerTest, QuotedFieldsKeepCommasSemicolonsAndQuotes) {
    // The source starts with a UTF-8 byte order mark, which must not become part of the first
    // column's name. Its rows end in carriage return and line feed with a blank line between them;
    // the blank line gives no row, while the line break inside the quoted field is kept byte for
    // byte.
    const fs::path source =
        Source("Language_Item.csv", std::string("\xEF\xBB\xBF") + kLanguageHeader +
                                        "7,\"a, b; c\",\"say \"\"hi\"\"\",\"两行\r\n文字\"\r\n\r\n8,,,\n");
    ASSERT_EQ(Run({"--out", output.Path().string(), source.string()}).exitCode, 0);
    const ToolRun dump = Run({"--dump", (output / "Language_Item").string(), "--table", "Language_Item"});
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_EQ(dump.err, "");
    // The dump is one JSON object a line with the columns in table order, and empty fields appear
    // as empty strings.
    EXPECT_EQ(dump.out,
              "{\"id\":7,\"des\":\"a, b; c\",\"english\":\"say \\\"hi\\\"\",\"chinese\":\"两行\\r\\n文字\"}\n"
              "{\"id\":8,\"des\":\"\",\"english\":\"\",\"chinese\":\"\"}\n");
}

TEST_F(TableCompilerTest, DumpOfADamagedFilePrintsTheRowsBeforeTheDamage) {
    const fs::path source = Source("Language_Item.csv", std::string(kLanguageHeader) + "1,a,b,c\n2,d,e,f\n");
    ASSERT_EQ(Run({"--out", output.Path().string(), source.string()}).exitCode, 0);
    std::string bytes = ReadText(output / "Language_Item");
    // One byte less damages only the end of the last row, so the row before it can still be read
    // and printed.
    bytes.resize(bytes.size() - 1);
    std::ofstream(logs / "cut", std::ios::binary) << bytes;

    // The cut file lies among the captured streams, which is possible because its name differs
    // from "out" and "err", the two files each run overwrites.
    const ToolRun dump = Run({"--dump", (logs / "cut").string(), "--table", "Language_Item"});
    EXPECT_EQ(dump.exitCode, 1);
    EXPECT_EQ(dump.out, "{\"id\":1,\"des\":\"a\",\"english\":\"b\",\"chinese\":\"c\"}\n");
    EXPECT_NE(dump.err.find("read past the end of the data"), std::string::npos) << dump.err;
    EXPECT_NE(dump.err.find("table file " + (logs / "cut").string() + " is damaged"), std::string::npos)
        << dump.err;
    // The tool must not report the folder where the game keeps its tables in place of the path on
    // the command line.
    EXPECT_EQ(dump.err.find("Pack/ExcelData"), std::string::npos) << "name the file given: " << dump.err;
    // An unknown table name is a mistake in the command, so it gives 2, although the file is
    // damaged as well.
    EXPECT_EQ(Run({"--dump", (logs / "cut").string(), "--table", "Weapon_Item"}).exitCode, 2);
}

// Errors name what the person typed, and asking for help is no error.
TEST_F(TableCompilerTest, CommandLineMistakesNameWhatWasGiven) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::string out; // a fragment of standard output ("" for none at all)
        std::string err; // a fragment of standard error ("" for none at all)
    };
    // Nothing creates this file, so the path is sure to be missing.
    const std::string missing = (logs / "none").string();
    // The exit codes fall into three groups: 0 for help, even after other options, 1 for a file
    // that cannot be read, and 2 for a command line that cannot be understood.
    const Case cases[] = {
        {"help", {"--help"}, 0, "usage: umbra-tablec --out DIR", ""},
        {"short help after other options", {"--out", "x", "-h"}, 0, "usage:", ""},
        {"missing dump file",
         {"--dump", missing, "--table", "Enemy_Item"},
         1,
         "",
         "cannot read " + missing + ": no such file"},
        {"a folder to dump",
         {"--dump", logs.Path().string(), "--table", "Enemy_Item"},
         1,
         "",
         "cannot read " + logs.Path().string() + ": it is not a regular file"},
        {"option without its value", {"--table"}, 2, "", "--table needs a value"},
        {"unknown option", {"--verbose"}, 2, "", "unknown option --verbose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // Empty text is found in any string, so a search would prove nothing here; an empty
        // fragment is instead checked as a stream that must stay silent.
        if (c.out.empty())
            EXPECT_EQ(run.out, "");
        else
            EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        if (c.err.empty())
            EXPECT_EQ(run.err, "");
        else
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Pack/ExcelData"), std::string::npos) << run.err;
    }
}

// Turns a dumped value into the text it is compared by. Floats get the six decimals of to_string,
// so the expected side has to be put through the same call.
std::string ColumnText(const nlohmann::json& value, LocalModels::ColumnType type) {
    switch (type) {
    case LocalModels::ColumnType::Int:
        return std::to_string(value.get<int32_t>());
    case LocalModels::ColumnType::Float:
        return std::to_string(value.get<float>());
    case LocalModels::ColumnType::String:
        return value.get<std::string>();
    }
    // Reached by none of the listed column types; it is there so that each path returns a value.
    return {};
}

TEST_F(TableCompilerTest, EveryShippedTableDumpsBackToItsSource) {
    for (const auto& schema : LocalModels::AllTableSchemas()) {
        SCOPED_TRACE(std::string(schema.name));
        const fs::path source =
            fs::path(UMBRA_SOURCE_DIR) / "data/tables" / (std::string(schema.name) + ".csv");
        ASSERT_EQ(Run({"--out", output.Path().string(), source.string()}).exitCode, 0);
        const ToolRun dump =
            Run({"--dump", (output / schema.name).string(), "--table", std::string(schema.name)});
        ASSERT_EQ(dump.exitCode, 0) << dump.err;

        const auto records = ReadCsv(ReadText(source));
        std::istringstream lines(dump.out);
        std::string line;
        // Record 0 is the header, so the rows start at 1.
        size_t row = 1;
        while (std::getline(lines, line)) {
            // Stops the test before a dump with too many rows makes records[row] read past the
            // end.
            ASSERT_LT(row, records.size());
            const auto json = nlohmann::ordered_json::parse(line);
            // The same number of fields rules out extra ones, and at() below throws for a column
            // that is missing, so together they hold the dump to exactly the schema's columns.
            ASSERT_EQ(json.size(), schema.columns.size());
            for (size_t c = 0; c < schema.columns.size(); ++c) {
                const auto& column = schema.columns[c];
                // A float can be written in several ways: 0.8 and 0.80 both become 0.800000 once
                // read as a float. Whole numbers and strings are compared with the source's own
                // text, so a whole number written as 007 would fail.
                const std::string expected = column.type == LocalModels::ColumnType::Float
                                                 ? std::to_string(std::stof(records[row][c]))
                                                 : records[row][c];
                EXPECT_EQ(ColumnText(json.at(std::string(column.name)), column.type), expected)
                    << "row " << row << " column " << column.name;
            }
            ++row;
        }
        // The row counter began at 1 for the header, so it equals the number of records only if no
        // row is missing at the end of the dump.
        EXPECT_EQ(row, records.size());
    }
}

} // namespace
