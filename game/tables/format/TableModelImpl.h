/*
 * Turns a row type into a loaded, read-only table. TableModelImpl supplies the hooks through which
 * LocalModel creates and keys rows, and TableModel owns one such object and forwards lookups to
 * it. Constructing a TableModel constructs the implementation, whose constructor runs the load, so
 * no query can come before it. Rows are handed out as shared pointers to const: a caller may keep
 * a row but not change it.
 */
#pragma once
// The typed table of each row type, keyed by the row's first column, and its thin wrapper.
#include "game/tables/format/Actor_Item.h"
#include "game/tables/format/Enemy_Item.h"
#include "game/tables/format/Language_Config.h"
#include "game/tables/format/Language_Item.h"
#include "game/tables/format/Level_Item.h"
#include "game/tables/format/LocalModel.h"
#include "game/tables/format/Task_Item.h"

namespace LocalModels::ModelImpl {

template <class Row> class TableModelImpl final : public LocalModel<Row, int32_t> {
public:
    // The load starts here and not in a base constructor, because while a base is being built
    // virtual calls do not yet reach the overrides below.
    TableModelImpl() { this->Load(); }

protected:
    std::unique_ptr<Row> GetBuilder() const override { return std::make_unique<Row>(); }
    int32_t GetBeanKey(const Row& row) const override { return row.Key(); }
    // For Task_Item, whose data_file is "Task_Item", this gives
    // "LocalModels.ModelImpl.Task_ItemModelImpl".
    std::string ClassName() const override {
        return std::string("LocalModels.ModelImpl.") + Row::data_file + "ModelImpl";
    }
};

using Actor_ItemModelImpl = TableModelImpl<Bean::Actor_Item>;
using Enemy_ItemModelImpl = TableModelImpl<Bean::Enemy_Item>;
using Language_ConfigModelImpl = TableModelImpl<Bean::Language_Config>;
using Language_ItemModelImpl = TableModelImpl<Bean::Language_Item>;
using Level_ItemModelImpl = TableModelImpl<Bean::Level_Item>;
using Task_ItemModelImpl = TableModelImpl<Bean::Task_Item>;

} // namespace LocalModels::ModelImpl

namespace LocalModels::Model {

template <class Row> class TableModel {
public:
    using RowPtr = std::shared_ptr<const Row>;

    TableModel() : modelImpl(std::make_unique<ModelImpl::TableModelImpl<Row>>()) {}

    RowPtr GetElementById(int32_t id) const { return modelImpl->GetElementById(id); }
    const std::vector<RowPtr>& GetAllElements() const { return modelImpl->GetAllElement(); }
    /// Whether the table file was read to its end.
    bool IsComplete() const { return modelImpl->IsComplete(); }

private:
    // Sole ownership makes TableModel movable but not copyable. The forwarding methods dereference
    // this pointer unchecked, so a moved-from model must not be queried.
    std::unique_ptr<ModelImpl::TableModelImpl<Row>> modelImpl;
};

using Actor_ItemModel = TableModel<Bean::Actor_Item>;
using Enemy_ItemModel = TableModel<Bean::Enemy_Item>;
using Language_ConfigModel = TableModel<Bean::Language_Config>;
using Language_ItemModel = TableModel<Bean::Language_Item>;
using Level_ItemModel = TableModel<Bean::Level_Item>;
using Task_ItemModel = TableModel<Bean::Task_Item>;

} // namespace LocalModels::Model
