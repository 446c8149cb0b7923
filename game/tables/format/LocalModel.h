#pragma once
// A typed table: every row of one table file in file order, and the rows by key.
#include "engine/core/Log.h"
#include "game/tables/format/LocalBean.h"
#include "game/tables/format/TableResources.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace LocalModels {

template <class T, class Key> class LocalModel {
public:
    using Row = std::shared_ptr<const T>;

    virtual ~LocalModel() = default;
    LocalModel(const LocalModel&) = delete;
    LocalModel& operator=(const LocalModel&) = delete;

    const std::vector<Row>& GetAllElement() const { return beans; }
    /// Whether the file was found and every row it announces was read; users that write stored state
    /// about these rows must not trust a table that stopped early.
    bool IsComplete() const { return complete; }

    /// The row of that key; nothing (and a warning naming the table class) when there is none.
    Row GetElementById(const Key& key) const {
        auto found = beansMap.find(key);
        if (found != beansMap.end()) return found->second;
        umbra::log::Warning(ClassName() + " find element Error key = " + std::to_string(key));
        return nullptr;
    }

    static std::string GetDbFileName(std::string_view name) { return "Pack/ExcelData/" + std::string(name); }

    /// The row count field at the head of a table file.
    static int32_t GetElementCount(std::span<const uint8_t> raws) {
        if (raws.size() < 4) {
            throw TableReadError("the row count needs 4 bytes, the data holds " +
                                 std::to_string(raws.size()));
        }
        return static_cast<int32_t>(uint32_t{raws[0]} << 24 | uint32_t{raws[1]} << 16 |
                                    uint32_t{raws[2]} << 8 | uint32_t{raws[3]});
    }

protected:
    LocalModel() = default;

    virtual std::unique_ptr<T> GetBuilder() const = 0;
    virtual Key GetBeanKey(const T& row) const = 0;
    virtual void ArrangeElements() {
        for (const Row& row : beans)
            beansMap[GetBeanKey(*row)] = row;
    }
    /// The full name of the table class, as the lookup warning shows it.
    virtual std::string ClassName() const = 0;

    /// Reads the table file; the concrete table's constructor calls it, once.
    void Load() {
        ReadFromFile();
        ArrangeElements();
    }

    std::vector<Row> beans;
    std::unordered_map<Key, Row> beansMap;

private:
    bool complete = false;

    void ReadFromFile() {
        const auto builder = GetBuilder();
        const std::string path = GetDbFileName(builder->GetFilename());
        const auto raws = LoadResourceBytes(path);
        if (!raws || raws->empty()) {
            umbra::log::Error("Config file:" + path + " not Find");
            return;
        }
        std::optional<int32_t> count;
        try {
            count = GetElementCount(*raws);
            complete = *count >= 0 && ReadRows(*builder, path, *raws, *count);
        } catch (const TableReadError& failure) {
            umbra::log::Info(failure.what());
        }
        if (!complete) ReportStoppedEarly(path, count);
    }

    // A damaged file ends the reading at the damage; the rows before it stay. Tells whether every row read.
    bool ReadRows(const T& builder, const std::string& path, std::span<const uint8_t> raws, int32_t count) {
        int pos = 4;
        for (int32_t i = 0; i < count; ++i) {
            std::unique_ptr<LocalBean> bean = builder.createBean();
            pos = bean->readFromBytes(raws, pos);
            if (pos < 0) umbra::log::Error("read resource file failed :: " + path);
            beans.push_back(std::shared_ptr<const T>(static_cast<T*>(bean.release())));
        }
        return pos >= 0;
    }

    // The reader's own lines name the damage but not the file, and a negative count says nothing at all.
    void ReportStoppedEarly(const std::string& path, std::optional<int32_t> count) const {
        const std::string announced = !count       ? "no row count"
                                      : *count < 0 ? "a negative row count (" + std::to_string(*count) + ")"
                                                   : std::to_string(*count) + " rows announced";
        umbra::log::Error("table file " + path + " is damaged: " + announced + ", " +
                          std::to_string(beans.size()) + " read; the table keeps only those");
    }
};

} // namespace LocalModels
