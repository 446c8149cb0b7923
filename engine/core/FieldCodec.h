#pragma once
// How one field type is read from a template, written back and copied when a tree is cloned. Other
// engine services add specialisations for their own field types (sprites, clips, curves).
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace umbra {

/// The component of a registered type name on an object; nullptr when absent or unknown.
Component* FindComponentByTypeName(const GameObject* object, const std::string& typeName);

/// Collects references while a template is read; they resolve once the whole tree exists.
class TemplateReadContext {
public:
    /// Resolves a reference path to an object of the tree being read; nullptr when absent.
    using Resolver = std::function<GameObject*(const std::string& path)>;
    void Defer(std::function<void(const Resolver&)> fixup) { fixups_.push_back(std::move(fixup)); }
    void ResolveAll(const Resolver& resolver) {
        for (auto& fixup : fixups_) fixup(resolver);
        fixups_.clear();
    }
    /// Where the template came from, for error messages.
    std::string source;
    /// Set when a description was refused for its shape; what was read with it must not be used.
    bool refused = false;

private:
    std::vector<std::function<void(const Resolver&)>> fixups_;
};

/// Maps originals to clones while a tree is instantiated; references outside the tree stay as they are.
class CloneMap {
public:
    void Add(const Object* original, Object* clone) { map_[original] = clone; }
    Object* Find(const Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

/// Turns a reference into a path relative to the root of the tree being written.
using TemplateWritePath = std::function<nlohmann::json(const Object*)>;

template <class T, class Enable = void>
struct FieldCodec {
    static void Read(const nlohmann::json& j, T& value, TemplateReadContext&) { value = j.get<T>(); }
    static nlohmann::json Write(const T& value, const TemplateWritePath&) { return value; }
    static void Copy(const T& from, T& to, const CloneMap&) { to = from; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const nlohmann::json& j, E& value, TemplateReadContext&) { value = static_cast<E>(j.get<int>()); }
    static nlohmann::json Write(const E& value, const TemplateWritePath&) { return static_cast<int>(value); }
    static void Copy(const E& from, E& to, const CloneMap&) { to = from; }
};

template <>
struct FieldCodec<Vector2> {
    static void Read(const nlohmann::json& j, Vector2& v, TemplateReadContext&) { v = {j.at(0).get<float>(), j.at(1).get<float>()}; }
    static nlohmann::json Write(const Vector2& v, const TemplateWritePath&) { return {v.x, v.y}; }
    static void Copy(const Vector2& from, Vector2& to, const CloneMap&) { to = from; }
};

template <>
struct FieldCodec<Vector3> {
    static void Read(const nlohmann::json& j, Vector3& v, TemplateReadContext&) {
        v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
    }
    static nlohmann::json Write(const Vector3& v, const TemplateWritePath&) { return {v.x, v.y, v.z}; }
    static void Copy(const Vector3& from, Vector3& to, const CloneMap&) { to = from; }
};

/// Rotations are written as Euler angles in degrees, as people author them.
template <>
struct FieldCodec<Quaternion> {
    static void Read(const nlohmann::json& j, Quaternion& q, TemplateReadContext& c) {
        Vector3 e;
        FieldCodec<Vector3>::Read(j, e, c);
        q = math::Euler(e);
    }
    static nlohmann::json Write(const Quaternion& q, const TemplateWritePath& p) {
        return FieldCodec<Vector3>::Write(math::EulerAngles(q), p);
    }
    static void Copy(const Quaternion& from, Quaternion& to, const CloneMap&) { to = from; }
};

/// Colours are [r, g, b] or [r, g, b, a] with components from 0 to 1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static void Read(const nlohmann::json& j, Color& c, TemplateReadContext& context);
    static nlohmann::json Write(const Color& c, const TemplateWritePath&) { return {c.r, c.g, c.b, c.a}; }
    static void Copy(const Color& from, Color& to, const CloneMap&) { to = from; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& values, TemplateReadContext& c) {
        values.clear();
        values.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], values[i], c);
    }
    static nlohmann::json Write(const std::vector<T>& values, const TemplateWritePath& p) {
        nlohmann::json out = nlohmann::json::array();
        for (const T& v : values) out.push_back(FieldCodec<T>::Write(v, p));
        return out;
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, const CloneMap& map) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) FieldCodec<T>::Copy(from[i], to[i], map);
    }
};

/// Whether a field type holds references into the tree. Those resolve only once the whole tree is read,
/// into the very variable they were read into, and a clone remaps them: both need the field itself.
template <class T>
inline constexpr bool HoldsTreeReference = false;
template <class T>
inline constexpr bool HoldsTreeReference<Ref<T>> = true;
template <class T>
inline constexpr bool HoldsTreeReference<std::vector<T>> = HoldsTreeReference<T>;

/// A reference to an object or component of the same tree: {"ref": "Child/Path", "component": "Type"}.
/// The component name may be left out when the field's type says what to take.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const nlohmann::json& j, Ref<T>& ref, TemplateReadContext& context) {
        ref = nullptr;
        if (j.is_null()) return;
        std::string path = j.at("ref").get<std::string>();
        std::string component = j.value("component", std::string());
        context.Defer([&ref, path, component](const TemplateReadContext::Resolver& resolve) {
            GameObject* object = resolve(path);
            if (!object) return;
            if constexpr (std::is_same_v<T, GameObject>)
                ref = object;
            else if (component.empty())
                ref = object->GetComponent<T>();
            else
                ref = dynamic_cast<T*>(FindComponentByTypeName(object, component));
        });
    }
    static nlohmann::json Write(const Ref<T>& ref, const TemplateWritePath& path) {
        return ref ? path(ref.Get()) : nlohmann::json();
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, const CloneMap& map) {
        Object* clone = from ? map.Find(from.Get()) : nullptr;
        to = clone ? dynamic_cast<T*>(clone) : from.Get();
    }
};

} // namespace umbra
