/*
 * Keeps the table of component types that static registrations fill, and answers lookups by name
 * and by C++ type. The name table owns the entries and the type table points into it. Base types
 * are followed one step at a time through the type table, which is how inherited fields are
 * collected and how a subclass is found under its base's name. The colour codec is here as well.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

#include <map>
#include <unordered_map>

namespace umbra {
namespace {

struct Tables {
    std::map<std::string, ComponentType> byName;
    std::unordered_map<std::type_index, const ComponentType*> byType;
};

// A function-local table is ready whenever a static registration in any file runs.
Tables& TheTables() {
    static Tables tables;
    return tables;
}

} // namespace

void ComponentRegistry::Add(ComponentType type) {
    Tables& tables = TheTables();
    if (tables.byName.contains(type.name)) {
        log::Error("Component type '" + type.name + "' is registered twice; the first registration stays");
        return;
    }
    std::string name = type.name;
    auto [it, inserted] = tables.byName.emplace(name, std::move(type));
    // Map nodes stay where they are when others are added, so this pointer and those handed out by
    // the lookups remain valid.
    tables.byType[it->second.type] = &it->second;
}

const ComponentType* ComponentRegistry::FindByName(const std::string& name) {
    auto it = TheTables().byName.find(name);
    return it == TheTables().byName.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::FindByType(std::type_index type) {
    auto it = TheTables().byType.find(type);
    return it == TheTables().byType.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Of(const Component& component) { return FindByType(typeid(component)); }

const std::string& ComponentRegistry::NameOf(const std::type_info& type) {
    // Static because the caller gets a reference.
    static const std::string unregistered;
    if (const ComponentType* found = FindByType(type)) return found->name;
    log::Error("Component type '" + TypeName(type) + "' is not registered, so it has no name");
    return unregistered;
}

std::vector<const FieldInfo*> ComponentRegistry::AllFields(const ComponentType& type) {
    std::vector<const FieldInfo*> fields;
    // The recursion ends at a type whose base is not registered; one that named no base holds
    // typeid(void), which finds nothing.
    if (const ComponentType* base = FindByType(type.base)) fields = AllFields(*base);
    for (const FieldInfo& field : type.ownFields) fields.push_back(&field);
    return fields;
}

Component* FindComponentByTypeName(const GameObject* object, const std::string& typeName) {
    const ComponentType* wanted = ComponentRegistry::FindByName(typeName);
    if (!wanted) return nullptr;
    for (const auto& component : object->Components()) {
        // A subclass counts as its registered base too.
        for (const ComponentType* t = ComponentRegistry::Of(*component); t; t = ComponentRegistry::FindByType(t->base))
            if (t == wanted) return component.get();
    }
    return nullptr;
}

void FieldCodec<Color>::Read(const nlohmann::json& j, Color& c, TemplateReadContext& context) {
    if (j.is_string()) {
        std::string hex = j.get<std::string>();
        // Seven characters are # and three pairs, nine add alpha; any other length leaves the
        // colour as it was.
        if (hex.size() != 7 && hex.size() != 9) {
            log::Error(context.source + ": colour '" + hex + "' is not #RRGGBB or #RRGGBBAA");
            return;
        }
        // In #FF8000 the pair at 3 is 80, or 128, giving a green of about 0.502.
        auto channel = [&](size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0f; };
        c = {channel(1), channel(3), channel(5), hex.size() == 9 ? channel(7) : 1.0f};
        return;
    }
    c = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.size() > 3 ? j.at(3).get<float>() : 1.0f};
}

UMBRA_COMPONENT(Transform) {}

UMBRA_COMPONENT(Behaviour) {
    // Uses the setter so that a loaded or cloned value that differs also reaches the engine.
    r.Property<bool>("enabled", [](const Behaviour& b) { return b.Enabled(); },
                     [](Behaviour& b, bool on) { b.SetEnabled(on); });
}

} // namespace umbra
