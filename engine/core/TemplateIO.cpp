#include "engine/core/TemplateIO.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <set>

namespace umbra::templates {
namespace {

using nlohmann::json;

const std::set<std::string>& ObjectKeys() {
    static const std::set<std::string> keys{"name", "tag", "active", "position", "rotation", "scale",
                                            "components", "children", "template"};
    return keys;
}

void ReadPlacement(const json& d, Transform* t, TemplateReadContext& context) {
    if (d.contains("position")) {
        Vector3 p;
        FieldCodec<Vector3>::Read(d["position"], p, context);
        t->SetLocalPosition(p);
    }
    if (d.contains("rotation")) {
        Quaternion q;
        FieldCodec<Quaternion>::Read(d["rotation"], q, context);
        t->SetLocalRotation(q);
    }
    if (d.contains("scale")) {
        Vector3 s;
        FieldCodec<Vector3>::Read(d["scale"], s, context);
        t->SetLocalScale(s);
    }
}

void ReadFields(Component& component, const ComponentType& type, const json& d, TemplateReadContext& context) {
    auto fields = ComponentRegistry::AllFields(type);
    for (const auto& [key, value] : d.items()) {
        if (key == "type") continue;
        auto field = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo* f) { return f->name == key; });
        if (field == fields.end()) {
            log::Warning(context.source + ": " + type.name + " has no field '" + key + "'; it is ignored");
            continue;
        }
        try {
            (*field)->read(component, value, context);
        } catch (const std::exception& e) {
            log::Error(context.source + ": field '" + key + "' of " + type.name + " is malformed: " + e.what());
        }
    }
}

void ReadComponent(GameObject* object, const json& d, TemplateReadContext& context) {
    std::string typeName = d.value("type", std::string());
    const ComponentType* type = ComponentRegistry::FindByName(typeName);
    if (!type || !type->create) {
        log::Error(context.source + ": unknown component type '" + typeName + "' on '" + object->Name() + "'");
        return;
    }
    // Transform-like components replace the object's own transform and so are configured in place.
    Component* component = typeName == "Transform" ? object->GetTransform() : object->Attach(type->create());
    ReadFields(*component, *type, d, context);
}

GameObject* PlaceTemplate(const json& d, Scene* scene, TemplateReadContext& context) {
    std::string path = d["template"].get<std::string>();
    GameObject* original = Resources::LoadTemplate(path);
    if (!original) {
        log::Error(context.source + ": template '" + path + "' could not be loaded");
        return nullptr;
    }
    GameObject* copy = Clone(original);
    copy->SetName(d.value("name", original->Name()));
    Engine::Current().Place(copy, scene, nullptr);
    return copy;
}

json PathOf(const GameObject* root, const Object* target) {
    const GameObject* object = dynamic_cast<const GameObject*>(target);
    const Component* component = dynamic_cast<const Component*>(target);
    if (component) object = component->GetGameObject();
    if (!object || !object->GetTransform()->IsChildOf(root->GetTransform())) return nullptr;
    std::string path;
    for (const Transform* t = object->GetTransform(); t != root->GetTransform(); t = t->Parent())
        path = t->GetGameObject()->Name() + (path.empty() ? "" : "/" + path);
    json out{{"ref", path}};
    if (component)
        if (const ComponentType* type = ComponentRegistry::Of(*component)) out["component"] = type->name;
    return out;
}

GameObject* CloneObjects(const GameObject* original, Scene* scene, CloneMap& map,
                         std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject* copy = Engine::Current().CreateGameObject(original->Name(), scene);
    copy->SetTag(original->Tag());
    copy->SetActive(original->ActiveSelf());
    map.Add(original, copy);
    for (const auto& component : original->Components()) {
        const Component& part = *component;
        const ComponentType* type = ComponentRegistry::Of(part);
        Component* target = nullptr;
        if (&part == original->GetTransform() && typeid(part) == typeid(Transform)) {
            target = copy->GetTransform();
        } else if (type && type->create) {
            target = copy->Attach(type->create());
        } else {
            log::Error("Component of type '" + std::string(typeid(part).name()) + "' on '" + original->Name() +
                       "' is not registered and was left out of the clone");
            continue;
        }
        map.Add(component.get(), target);
        pairs.emplace_back(component.get(), target);
    }
    const Transform* from = original->GetTransform();
    copy->GetTransform()->SetLocalPosition(from->LocalPosition());
    copy->GetTransform()->SetLocalRotation(from->LocalRotation());
    copy->GetTransform()->SetLocalScale(from->LocalScale());
    for (const Transform* child : from->Children()) {
        GameObject* childCopy = CloneObjects(child->GetGameObject(), scene, map, pairs);
        childCopy->GetTransform()->SetParent(copy->GetTransform(), false);
    }
    return copy;
}

} // namespace

GameObject* ReadTree(const json& d, Scene* scene, TemplateReadContext& context) {
    if (!d.is_object()) {
        log::Error(context.source + ": an object description must be a JSON object");
        return nullptr;
    }
    GameObject* object = d.contains("template") ? PlaceTemplate(d, scene, context)
                                                : Engine::Current().CreateGameObject(d.value("name", "GameObject"), scene);
    if (!object) return nullptr;
    for (const auto& [key, value] : d.items())
        if (!ObjectKeys().contains(key)) log::Warning(context.source + ": unknown object key '" + key + "' is ignored");
    try {
        if (d.contains("tag")) object->SetTag(d["tag"].get<std::string>());
        if (d.contains("active")) object->SetActive(d["active"].get<bool>());
        ReadPlacement(d, object->GetTransform(), context);
        for (const json& component : d.value("components", json::array())) ReadComponent(object, component, context);
        for (const json& child : d.value("children", json::array()))
            if (GameObject* c = ReadTree(child, scene, context)) c->GetTransform()->SetParent(object->GetTransform(), false);
    } catch (const std::exception& e) {
        log::Error(context.source + ": object '" + object->Name() + "' is malformed: " + e.what());
    }
    return object;
}

GameObject* Read(const json& description, Scene* scene, const std::string& source) {
    TemplateReadContext context;
    context.source = source;
    GameObject* root = ReadTree(description, scene, context);
    if (!root) return nullptr;
    context.ResolveAll([root](const std::string& path) -> GameObject* {
        if (path.empty()) return root;
        Transform* t = root->GetTransform()->Find(path);
        return t ? t->GetGameObject() : nullptr;
    });
    return root;
}

GameObject* Clone(const GameObject* original) {
    Engine& engine = Engine::Current();
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* copy = CloneObjects(original, engine.StagingScene(), map, pairs);
    for (auto [from, to] : pairs)
        if (const ComponentType* type = ComponentRegistry::Of(*from))
            for (const FieldInfo* field : ComponentRegistry::AllFields(*type)) field->copy(*from, *to, map);
    return copy;
}

json Write(const GameObject* root) {
    std::function<json(const GameObject*)> writeObject = [&](const GameObject* object) {
        const Transform* t = object->GetTransform();
        TemplateWritePath path = [root](const Object* target) { return PathOf(root, target); };
        json d{{"name", object->Name()}, {"tag", object->Tag()}, {"active", object->ActiveSelf()},
               {"position", FieldCodec<Vector3>::Write(t->LocalPosition(), path)},
               {"rotation", FieldCodec<Quaternion>::Write(t->LocalRotation(), path)},
               {"scale", FieldCodec<Vector3>::Write(t->LocalScale(), path)}};
        json components = json::array();
        for (const auto& component : object->Components()) {
            const ComponentType* type = ComponentRegistry::Of(*component);
            if (!type) continue;
            json c{{"type", type->name}};
            for (const FieldInfo* field : ComponentRegistry::AllFields(*type)) c[field->name] = field->write(*component, path);
            components.push_back(std::move(c));
        }
        d["components"] = std::move(components);
        json children = json::array();
        for (const Transform* child : t->Children()) children.push_back(writeObject(child->GetGameObject()));
        d["children"] = std::move(children);
        return d;
    };
    return writeObject(root);
}

} // namespace umbra::templates
