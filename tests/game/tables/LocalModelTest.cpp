// The table reader against hand-written bytes: the format, the log lines and damaged files.
#include "game/tables/format/LocalModelManager.h"

#include "engine/core/Log.h"
#include "tests/game/tables/TableFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Bytes = std::vector<uint8_t>;

// One int and one string column, the smallest row that shows both encodings.
class Pair_Item : public LocalModels::TableRow<Pair_Item> {
public:
    // The four column members of this row (data_file, the fields, Key and Columns) are what
    // TableRow and the table read; the order in Columns is the order of the values in the bytes,
    // so the id comes before the name.
    static constexpr const char* data_file = "Pair_Item";
    int32_t ID = 0;
    std::string Name;
    int32_t Key() const { return ID; }
    // Passes on the length prefix of the row. The prefix counts itself: 2 bytes of length, 4 of
    // id, 2 of string length and 2 of text make the 10 that the first test expects.
    int16_t Length() const { return getLength(); }
    static constexpr auto Columns() {
        return std::tuple{LocalModels::Column{"ID", &Pair_Item::ID},
                          LocalModels::Column{"Name", &Pair_Item::Name}};
    }
};
using PairTable = LocalModels::ModelImpl::TableModelImpl<Pair_Item>;

class Float_Item : public LocalModels::TableRow<Float_Item> {
public:
    static constexpr const char* data_file = "Float_Item";
    int32_t ID = 0;
    float Value = 0;
    int32_t Key() const { return ID; }
    static constexpr auto Columns() {
        return std::tuple{LocalModels::Column{"ID", &Float_Item::ID},
                          LocalModels::Column{"Value", &Float_Item::Value}};
    }
};

// Reads one value of every kind the format knows, in the order listed in the test below.
class Kinds_Item : public LocalModels::LocalBean {
public:
    static constexpr const char* data_file = "Kinds_Item";
    std::string GetFilename() const override { return data_file; }
    std::unique_ptr<LocalModels::LocalBean> createBean() const override {
        return std::make_unique<Kinds_Item>();
    }
    // Calls the readers by hand instead of through a column list. Each call takes its bytes from
    // where the one before stopped, so this order has to match the parts joined in EveryFieldKind;
    // swapping two calls would shift the values after them.
    bool readImpl() override {
        shortValue = readShort();
        boolOne = readBool();
        boolTwo = readBool();
        longValue = readLong();
        doubleValue = readDouble();
        date = readDate();
        // The count has to equal the size of raw, since the array is passed as a bare pointer.
        readBytes(raw, 3);
        common = readCommonString();
        return true;
    }
    int32_t Key() const { return 0; }
    int16_t shortValue = 0;
    // The two start as the opposite of what the test expects, so a read that left them alone would
    // fail it.
    bool boolOne = false, boolTwo = true;
    int64_t longValue = 0;
    double doubleValue = 0;
    LocalModels::DateTime date;
    uint8_t raw[3] = {};
    std::string common;
};

// A row whose reading reports failure.
class Failing_Item : public LocalModels::TableRow<Failing_Item> {
public:
    static constexpr const char* data_file = "Failing_Item";
    int32_t ID = 0;
    int32_t Key() const { return ID; }
    static constexpr auto Columns() { return std::tuple{LocalModels::Column{"ID", &Failing_Item::ID}}; }
    // Reads the columns first, so the id is filled and its bytes are consumed, and then reports
    // failure all the same. That separates a row that fails from a file that is cut short.
    bool readImpl() override {
        TableRow::readImpl();
        return false;
    }
};

template <class Row> class Table : public LocalModels::LocalModel<Row, int32_t> {
public:
    // Loading starts in this constructor's body, where calls to the virtual methods below already
    // reach these overrides. From the base class constructor they would not.
    Table() { this->Load(); }

protected:
    std::unique_ptr<Row> GetBuilder() const override { return std::make_unique<Row>(); }
    int32_t GetBeanKey(const Row& row) const override { return row.Key(); }
    std::string ClassName() const override { return "Table"; }
};

// Puts the parts one after another, which lets a test write a file as a row count followed by its
// rows.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A complete Pair_Item row: length 10 + name bytes, the id, the name.
Bytes PairRow(uint8_t id, const std::string& name) {
    // The sizes go into single bytes with a zero byte above them, so a name may have at most 247
    // bytes: 8 + 247 is 255.
    const auto n = static_cast<uint8_t>(name.size());
    // The 8 stands for the row length (2), the id (4) and the string length (2). The string length
    // counts its own two bytes as well, so "ab" gives a row length of 10 and a string length of 4.
    // The id fills the lowest of its four bytes and thus ranges from 0 to 255.
    Bytes row = {0x00, static_cast<uint8_t>(8 + n), 0x00, 0x00, 0x00, id, 0x00, static_cast<uint8_t>(n + 2)};
    row.insert(row.end(), name.begin(), name.end());
    return row;
}

class LocalModelTest : public ::testing::Test {
protected:
    // Has to exist before a test creates a table, because tables load while they are constructed
    // and would otherwise not be served from memory.
    umbra::test::ScopedTableFiles tables;
    umbra::log::Capture log;
};

TEST_F(LocalModelTest, ReadsTheTenByteRow) {
    // The bytes are a row count of 1, a row length of 10, the id 7, a string length of 4 and the
    // two letters.
    tables.Put("Pair_Item",
               {0x00, 0x00, 0x00, 0x01, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x07, 0x00, 0x04, 0x61, 0x62});
    PairTable table;
    ASSERT_EQ(table.GetAllElement().size(), 1u);
    const auto& row = *table.GetAllElement()[0];
    EXPECT_EQ(row.Length(), 10);
    EXPECT_EQ(row.ID, 7);
    EXPECT_EQ(row.Name, "ab");
    EXPECT_TRUE(table.IsComplete());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalModelTest, EmptyTableAndEmptyString) {
    // A count of zero is a valid table. The silent log tells it apart from a missing or zero-byte
    // file, which also gives no rows.
    tables.Put("Pair_Item", {0x00, 0x00, 0x00, 0x00});
    EXPECT_TRUE(PairTable().GetAllElement().empty());
    EXPECT_TRUE(log.Lines().empty());

    // An empty name still has its length field, with the value 2, and the row length is 8.
    tables.Put("Pair_Item", Join({{0x00, 0x00, 0x00, 0x01}, PairRow(3, "")}));
    PairTable table;
    ASSERT_EQ(table.GetAllElement().size(), 1u);
    EXPECT_EQ(table.GetAllElement()[0]->Name, "");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalModelTest, FloatIsBigEndianSingle) {
    // 0x3FC00000 has sign 0, exponent 127 and the top fraction bit set, which is 1.5. Read in the
    // other byte order it would be a quite different number.
    tables.Put("Float_Item",
               {0x00, 0x00, 0x00, 0x01, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x01, 0x3F, 0xC0, 0x00, 0x00});
    Table<Float_Item> table;
    ASSERT_EQ(table.GetAllElement().size(), 1u);
    EXPECT_EQ(table.GetAllElement()[0]->Value, 1.5f);
}

TEST_F(LocalModelTest, EveryFieldKind) {
    // The row length is 0 here although 38 bytes of fields follow, and they are still read, so the
    // prefix does not limit the reading.
    tables.Put("Kinds_Item", Join({{0x00, 0x00, 0x00, 0x01, 0x00, 0x00},
                                   {0xFF, 0xFE},                                     // short -2
                                   {0x00, 0x01, 0x00, 0x02},                         // bools 1 and 2
                                   {0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x05}, // long 2^40 + 5
                                   {0xC0, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // double -2.5
                                   {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0xE8}, // date +1000 ms
                                   {0x01, 0x02, 0x03},                               // raw bytes
                                   {0x00, 0x05, 0xE4, 0xB8, 0xAD}}));                // "中"
    Table<Kinds_Item> table;
    ASSERT_EQ(table.GetAllElement().size(), 1u);
    const auto& row = *table.GetAllElement()[0];
    EXPECT_EQ(row.shortValue, -2);
    EXPECT_TRUE(row.boolOne);
    // A bool takes two bytes, and the value 2 reads as false, so it is not a plain test for
    // nonzero.
    EXPECT_FALSE(row.boolTwo);
    EXPECT_EQ(row.longValue, (int64_t{1} << 40) + 5);
    EXPECT_EQ(row.doubleValue, -2.5);
    // The file holds milliseconds since 1970 while Ticks counts units of 100 ns, 10000 to the
    // millisecond. The stored 0x03E8 is 1000 ms and adds 10,000,000 ticks.
    EXPECT_EQ(row.date.Ticks, LocalModels::LocalBean::t19700101 + 1000 * 10000);
    EXPECT_EQ(row.raw[0], 1);
    EXPECT_EQ(row.raw[2], 3);
    // The character is three bytes in UTF-8, so its stored length is 5.
    EXPECT_EQ(row.common, "中");
    EXPECT_TRUE(log.Lines().empty());
}

// A missing file and a file of zero bytes are treated alike: no rows, an error line and an
// incomplete table.
TEST_F(LocalModelTest, MissingOrEmptyFileLogsNotFind) {
    umbra::test::ExpectLoggedError notFound("Config file:Pack/ExcelData/Pair_Item not Find");
    EXPECT_TRUE(PairTable().GetAllElement().empty());
    EXPECT_FALSE(PairTable().IsComplete());
    tables.Put("Pair_Item", {});
    EXPECT_TRUE(PairTable().GetAllElement().empty());
    // Each of the three temporary tables above loads the file anew and logs once: two while it is
    // missing and one while it is empty.
    EXPECT_EQ(log.Count("Config file:Pack/ExcelData/Pair_Item not Find"), 3);
    EXPECT_EQ(log.Lines()[0].level, umbra::log::Level::Error);
}

// One damaged file and what the reader should make of it. The info lines and completeness are
// separate expectations because they do not always go together: a negative count gives no info
// line and still leaves the table incomplete.
struct DamageCase {
    const char* name;
    Bytes file;
    size_t rows;   // rows that survive the damage
    int infoLines; // the reader's own lines about the damage
    bool complete; // every announced row was read
};

class DamagedFileTest : public LocalModelTest, public ::testing::WithParamInterface<DamageCase> {};

// A damaged table is also reported as an error naming its file, since its users must not write stored
// state about rows it lost.
TEST_P(DamagedFileTest, KeepsTheRowsBeforeTheDamageAndNamesTheFile) {
    tables.Put("Pair_Item", GetParam().file);
    // Optional because the error is expected only for incomplete tables. It has to be set before
    // the table is constructed, since the error is logged during loading, and it lives until the
    // end of the test.
    std::optional<umbra::test::ExpectLoggedError> damaged;
    if (!GetParam().complete) damaged.emplace("table file Pack/ExcelData/Pair_Item is damaged");
    PairTable table;
    ASSERT_EQ(table.GetAllElement().size(), GetParam().rows);
    // The cases number their intact rows from 1, so the id also shows that the rows kept are the
    // first ones, in file order.
    for (size_t i = 0; i < GetParam().rows; ++i)
        EXPECT_EQ(table.GetAllElement()[i]->ID, static_cast<int>(i + 1));
    EXPECT_EQ(table.IsComplete(), GetParam().complete);
    int infoLines = 0;
    for (const auto& line : log.Lines())
        infoLines += line.level == umbra::log::Level::Info;
    EXPECT_EQ(infoLines, GetParam().infoLines);
    // Every captured line that is not an info line is counted as an error; the last check then
    // requires each of them to be the damage message.
    const int errors = static_cast<int>(log.Lines().size()) - infoLines;
    EXPECT_EQ(errors, GetParam().complete ? 0 : 1);
    EXPECT_EQ(log.Count("table file Pack/ExcelData/Pair_Item is damaged"), errors);
}

// In CutInsideAString the length 5 promises three bytes of text and one is there. CutInsideALength
// has one of the two bytes of a row length. A string length of 1 cannot cover its own two bytes,
// and 0x8000 is -32768 as a signed short. The huge count, 2147483647, has to end with the data
// after one row, while a count of -1 reads no row at all. Two bytes left over after the announced
// rows do not count as damage.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamageCase{"ShorterThanTheCount", {0x00, 0x00, 0x01}, 0, 1, false},
        DamageCase{"CountLargerThanTheRows", Join({{0, 0, 0, 3}, PairRow(1, "a"), PairRow(2, "b")}), 2, 1,
                   false},
        DamageCase{"CutInsideAString", Join({{0, 0, 0, 2}, PairRow(1, "a"), {0, 10, 0, 0, 0, 2, 0, 5, 'x'}}),
                   1, 1, false},
        DamageCase{"CutInsideALength", Join({{0, 0, 0, 2}, PairRow(1, "a"), {0}}), 1, 1, false},
        DamageCase{"StringLengthBelowItself", Join({{0, 0, 0, 2}, PairRow(1, "a"), {0, 8, 0, 0, 0, 2, 0, 1}}),
                   1, 1, false},
        DamageCase{"NegativeStringLength", Join({{0, 0, 0, 1}, {0, 8, 0, 0, 0, 1, 0x80, 0x00}}), 0, 1, false},
        DamageCase{"HugeCount", Join({{0x7F, 0xFF, 0xFF, 0xFF}, PairRow(1, "a")}), 1, 1, false},
        DamageCase{"NegativeCount", Join({{0xFF, 0xFF, 0xFF, 0xFF}, PairRow(1, "a")}), 0, 0, false},
        DamageCase{"SmallerCountLeavesBytesUnread", Join({{0, 0, 0, 1}, PairRow(1, "a"), {0xDE, 0xAD}}), 1, 0,
                   true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(LocalModelTest, InvalidUtf8ReadsAsEmptyAndReadingGoesOn) {
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 cannot continue one. The length 4 still says
    // where the string ends, so the next row starts in the right place.
    tables.Put("Pair_Item", Join({{0, 0, 0, 2}, {0, 10, 0, 0, 0, 1, 0, 4, 0xC3, 0x28}, PairRow(2, "ok")}));
    PairTable table;
    ASSERT_EQ(table.GetAllElement().size(), 2u);
    EXPECT_EQ(table.GetAllElement()[0]->Name, "");
    EXPECT_EQ(table.GetAllElement()[1]->Name, "ok");
    EXPECT_EQ(log.Count("get string ecode error "), 1);
}

TEST_F(LocalModelTest, FailedRowIsLoggedWithThePath) {
    // One row of length 6: the two length bytes and the id 9.
    tables.Put("Failing_Item", {0, 0, 0, 1, 0, 6, 0, 0, 0, 9});
    umbra::test::ExpectLoggedError failed("read resource file failed :: Pack/ExcelData/Failing_Item");
    umbra::test::ExpectLoggedError damaged("table file Pack/ExcelData/Failing_Item is damaged");
    Table<Failing_Item> table;
    // The failed row stays in the list; the failure shows in the log and in IsComplete.
    EXPECT_EQ(table.GetAllElement().size(), 1u);
    EXPECT_EQ(log.Count("read resource file failed :: Pack/ExcelData/Failing_Item"), 1);
    EXPECT_FALSE(table.IsComplete());
}

TEST_F(LocalModelTest, DuplicateKeysKeepBothRowsAndLookUpTheLater) {
    // The list keeps both rows in file order, while the lookup by key gives the one read last.
    tables.Put("Pair_Item", Join({{0, 0, 0, 2}, PairRow(4, "first"), PairRow(4, "second")}));
    PairTable table;
    ASSERT_EQ(table.GetAllElement().size(), 2u);
    EXPECT_EQ(table.GetElementById(4)->Name, "second");
}

TEST_F(LocalModelTest, MissingKeyWarnsWithTheTableClassName) {
    // The file is present with zero rows, so loading logs nothing and the one line captured comes
    // from the lookup.
    tables.Put("Actor_Item", {0, 0, 0, 0});
    LocalModels::LocalModelManager manager;
    EXPECT_EQ(manager.GetActor_ItemModelInstance().GetElementById(5), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, umbra::log::Level::Warning);
    EXPECT_EQ(log.Lines()[0].text, "LocalModels.ModelImpl.Actor_ItemModelImpl find element Error key = 5");
}

TEST_F(LocalModelTest, ManagerReadsEachTableOnceOnFirstRequest) {
    LocalModels::LocalModelManager manager;
    // Constructing the manager reads no file; the first request for a table does.
    EXPECT_TRUE(tables.requested.empty());
    umbra::test::ExpectLoggedError absent("Config file:Pack/ExcelData/Task_Item not Find");
    manager.GetTask_ItemModelInstance();
    // The file is absent, and the second request still does not ask for it again: a failed load is
    // kept like a successful one.
    manager.GetTask_ItemModelInstance();
    EXPECT_EQ(tables.requested, std::vector<std::string>{"Pack/ExcelData/Task_Item"});
}

} // namespace
