#pragma once
// Every component type registers once: its name, how to make it and its fields. The same registration
// drives template loading, cloning and writing.
#include "engine/core/FieldCodec.h"
#include "engine/core/FrameHooks.h"

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace umbra {

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, TemplateReadContext&)> read;
    std::function<nlohmann::json(const Component&, const TemplateWritePath&)> write;
    std::function<void(const Component&, Component&, const CloneMap&)> copy;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index base = typeid(void);
    std::function<std::unique_ptr<Component>()> create; // empty for abstract types
    std::vector<FieldInfo> ownFields;
    /// For behaviours: the per-frame moments the type overrides, the ones the engine walks it for.
    FrameHookSet frameHooks = AllFrameHooks;
};

class ComponentRegistry {
public:
    static void Add(ComponentType type);
    static const ComponentType* FindByName(const std::string& name);
    static const ComponentType* FindByType(std::type_index type);
    /// The registered type of a component's dynamic type; nullptr when unregistered.
    static const ComponentType* Of(const Component& component);
    /// The name a type registered under; empty, with the error logged, for a type never registered.
    static const std::string& NameOf(const std::type_info& type);
    /// Own fields and inherited ones, base fields first.
    static std::vector<const FieldInfo*> AllFields(const ComponentType& type);
};

/// The name C registered under: the one templates and asset paths use. Unlike the C++ type name it
/// stays the same when the class moves into a namespace.
template <class C>
const std::string& RegisteredName() {
    return ComponentRegistry::NameOf(typeid(C));
}

/// Builder handed to a registration function.
template <class C>
class ComponentRegistration {
public:
    explicit ComponentRegistration(ComponentType& type) : type_(type) {}

    /// Inherits the fields of a registered base type.
    template <class B>
    ComponentRegistration& Base() {
        type_.base = typeid(B);
        return *this;
    }
    /// A field stored in a member (of the type or of one of its bases).
    template <class M, class Owner>
        requires std::is_base_of_v<Owner, C>
    ComponentRegistration& Field(std::string name, M Owner::*member) {
        type_.ownFields.push_back(FieldInfo{
            std::move(name),
            [member](Component& c, const nlohmann::json& j, TemplateReadContext& ctx) {
                FieldCodec<M>::Read(j, static_cast<C&>(c).*member, ctx);
            },
            [member](const Component& c, const TemplateWritePath& path) {
                return FieldCodec<M>::Write(static_cast<const C&>(c).*member, path);
            },
            [member](const Component& from, Component& to, const CloneMap& map) {
                FieldCodec<M>::Copy(static_cast<const C&>(from).*member, static_cast<C&>(to).*member, map);
            }});
        return *this;
    }
    /// A field reached through a getter and a setter. Plain values only: a reference would resolve into
    /// the setter's temporary after the setter ran, and a clone would keep pointing into the original.
    template <class V, class Get, class Set>
        requires(!HoldsTreeReference<V>)
    ComponentRegistration& Property(std::string name, Get get, Set set) {
        type_.ownFields.push_back(FieldInfo{
            std::move(name),
            [set](Component& c, const nlohmann::json& j, TemplateReadContext& ctx) {
                V value{};
                FieldCodec<V>::Read(j, value, ctx);
                set(static_cast<C&>(c), value);
            },
            [get](const Component& c, const TemplateWritePath& path) {
                return FieldCodec<V>::Write(get(static_cast<const C&>(c)), path);
            },
            [get, set](const Component& from, Component& to, const CloneMap&) {
                set(static_cast<C&>(to), get(static_cast<const C&>(from)));
            }});
        return *this;
    }

private:
    ComponentType& type_;
};

/// Registers C under a name; the function adds base and fields. Returns true so it can seed a static.
template <class C>
bool RegisterComponent(const char* name, void (*describe)(ComponentRegistration<C>&)) {
    ComponentType type;
    type.name = name;
    type.type = typeid(C);
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
        type.create = [] { return std::unique_ptr<Component>(new C()); };
    if constexpr (std::is_base_of_v<Behaviour, C>) type.frameHooks = FrameHooksOf<C>();
    ComponentRegistration<C> registration(type);
    if (describe) describe(registration);
    ComponentRegistry::Add(std::move(type));
    return true;
}

} // namespace umbra

/// Registers a component type in a .cpp file: UMBRA_COMPONENT(PoolItem) { r.Base<Behaviour>().Field(...); }
#define UMBRA_COMPONENT(Type)                                                                                 \
    static void umbraDescribe_##Type(::umbra::ComponentRegistration<Type>& r);                                \
    [[maybe_unused]] static const bool umbraRegistered_##Type =                                             \
        ::umbra::RegisterComponent<Type>(#Type, &umbraDescribe_##Type);                                       \
    static void umbraDescribe_##Type([[maybe_unused]] ::umbra::ComponentRegistration<Type>& r)
