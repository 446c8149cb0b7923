/*
 * Gives every Object a slot in one process-wide registry on construction and takes it back on
 * destruction, so an id is checked against its slot before the stored pointer is handed out.
 */
#include "engine/core/Object.h"

#include <vector>

namespace umbra {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};

// Slot 0 stays empty so that the zero id is null; freed slots are reused with a new generation.
struct Registry {
    std::vector<Slot> slots{1};
    std::vector<uint32_t> freeSlots;

    ObjectId Add(Object* object) {
        uint32_t index;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back({});
        }
        Slot& slot = slots[index];
        slot.object = object;
        // A slot's first use gives generation 1 and its reuse 2, so an old id {5, 1} no longer
        // matches slot 5.
        slot.generation++;
        return {index, slot.generation};
    }

    void Remove(ObjectId id) {
        Slot& slot = slots[id.index];
        slot.object = nullptr;
        freeSlots.push_back(id.index);
    }
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

Object::Object() : id_(TheRegistry().Add(this)) {}

// Derived destructors have already run by now, so the id still resolves while they do.
Object::~Object() { TheRegistry().Remove(id_); }

Object* Object::Resolve(ObjectId id) {
    const Registry& registry = TheRegistry();
    if (id.index == 0 || id.index >= registry.slots.size()) return nullptr;
    const Slot& slot = registry.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

} // namespace umbra
