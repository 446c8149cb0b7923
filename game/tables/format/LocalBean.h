#pragma once
// Base of every table row: a cursor over the table file's bytes with typed big-endian field readers.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

namespace LocalModels {

/// Raised when a read would leave the table's data or meets a value that cannot be right; the table
/// reader catches it, logs its message and keeps the rows read before it.
class TableReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A date-time without a time-zone tag, as ticks of 100 ns since 0001-01-01 00:00:00.
struct DateTime {
    int64_t Ticks = 0;
    bool operator==(const DateTime&) const = default;
};

class LocalBean;

/// A row object serves as the factory of its own table: it names the file and makes empty rows.
class BeanBuilder {
public:
    virtual ~BeanBuilder() = default;
    virtual std::string GetFilename() const = 0;
    virtual std::unique_ptr<LocalBean> createBean() const = 0;
};

class LocalBean : public BeanBuilder {
public:
    /// Reads a row that starts at startPos; returns the offset just after it, or -1 when readImpl fails.
    int readFromBytes(std::span<const uint8_t> data, int startPos);
    virtual bool readImpl() = 0;

    int16_t getLength() const { return messageLength; }
    static std::string toCommonString(std::string key) { return key; }

    int32_t readInt();
    float readFloat();
    std::string readLocalString();
    std::string readCommonString() { return readLocalString(); }
    int16_t readShort();
    bool readBool();
    int64_t readLong();
    double readDouble();
    DateTime readDate();
    void readBytes(uint8_t* buffer, int n);

    static constexpr int64_t t19700101 = 621355968000000000;
    static constexpr int time_factor = 10000;

protected:
    int16_t messageLength = 0;
    int position = 0;
    // Only valid while readFromBytes runs; cleared afterwards so a kept row never points at freed bytes.
    std::span<const uint8_t> raws;

private:
    std::span<const uint8_t> Take(int n);
};

} // namespace LocalModels
