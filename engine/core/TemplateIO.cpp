/*
 * Builds object trees from JSON, clones them and writes them back, using the fields that
 * ComponentRegistry lists for each component type. Reading recurses through BuildTree and
 * BuildParts; a malformed description throws DescriptionError, each level destroys its own object
 * on the way out, and ReadTree turns the exception into a log line and the refused flag.
 * References wait in the context until the tree is complete, then Read or the scene loader
 * resolves them. Cloning likewise makes every object and component first and copies fields second,
 * so references can be remapped to the copies.
 */
#include "engine/core/TemplateIO.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace umbra::templates {
namespace {

using nlohmann::json;

// A description that does not fit the format fails the whole read: a tree built around the mistake would
// run with objects or fields silently missing. The message starts with the object's path in the tree.
struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Far deeper than any authored tree; reading, cloning and destroying recurse once per level.
constexpr int kMaxObjectDepth = 48;

// The keys BuildTree accepts without a warning; a new object key has to be added here as well as
// to CheckObjectKeys and BuildParts.
const std::set<std::string>& ObjectKeys() {
    static const std::set<std::string> keys{"name",  "tag",        "active",   "position", "rotation",
                                            "scale", "components", "children", "template"};
    return keys;
}

// Callers count on this not returning: the code after a failed check reads the value as if the
// check had passed.
[[noreturn]] void Refuse(const std::string& path, const std::string& what) {
    throw DescriptionError(path + ": " + what);
}

bool IsThreeNumbers(const json& value) {
    return value.is_array() && value.size() == 3 &&
           std::all_of(value.begin(), value.end(), [](const json& n) { return n.is_number(); });
}

// The kind each object key must have, checked before anything is built.
void CheckObjectKeys(const json& d, const std::string& path) {
    // Only keys that are present are visited, so each one is optional. The later get calls in
    // BuildParts and PlaceTemplate rely on these checks and do not repeat them.
    for (const auto& [key, value] : d.items()) {
        const auto wrong = [&](const char* wanted) {
            Refuse(path, "'" + key + "' must be " + wanted + ", not " + value.type_name());
        };
        if ((key == "name" || key == "tag" || key == "template") && !value.is_string()) wrong("a string");
        if (key == "active" && !value.is_boolean()) wrong("true or false");
        if ((key == "position" || key == "rotation" || key == "scale") && !IsThreeNumbers(value))
            wrong("a list of three numbers");
        if ((key == "components" || key == "children") && !value.is_array()) wrong("a list");
    }
}

// Accepts a value of any kind, because callers also use it to label a child or root that has not
// been checked yet. A name that is not a string gives the fallback here and is refused later by
// CheckObjectKeys.
std::string NameOr(const json& d, const std::string& fallback) {
    const auto name = d.is_object() ? d.find("name") : d.end();
    return d.is_object() && name != d.end() && name->is_string() ? name->get<std::string>() : fallback;
}

// An absent key leaves that part of the transform untouched, so a placed template keeps whatever
// the description does not override.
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

void ReadFields(Component& component, const ComponentType& type, const json& d, TemplateReadContext& context,
                const std::string& path) {
    auto fields = ComponentRegistry::AllFields(type);
    for (const auto& [key, value] : d.items()) {
        if (key == "type") continue;
        auto field =
            std::find_if(fields.begin(), fields.end(), [&](const FieldInfo* f) { return f->name == key; });
        if (field == fields.end()) {
            log::Warning(context.source + ": " + path + ": " + type.name + " has no field '" + key +
                         "'; it is ignored");
            continue;
        }
        // Any standard exception from a field reader, including the JSON library's type errors,
        // becomes a DescriptionError carrying the object's path and the field name. Without this
        // it would pass through ReadTree uncaught.
        try {
            (*field)->read(component, value, context);
        } catch (const std::exception& e) {
            Refuse(path, "field '" + key + "' of " + type.name + " is malformed: " + e.what());
        }
    }
}

void ReadComponent(GameObject* object, const json& d, TemplateReadContext& context, const std::string& path) {
    if (!d.is_object()) Refuse(path, std::string("a component must be a JSON object, not ") + d.type_name());
    const auto typeEntry = d.find("type");
    if (typeEntry == d.end() || !typeEntry->is_string())
        Refuse(path, "a component needs its \"type\" as a string");
    const std::string typeName = typeEntry->get<std::string>();
    const ComponentType* type = ComponentRegistry::FindByName(typeName);
    // An unknown type costs only this component and the object is still built, whereas a malformed
    // entry above refuses the whole description.
    if (!type || !type->create) {
        log::Error(context.source + ": " + path + ": unknown component type '" + typeName + "'");
        return;
    }
    // Transform-like components replace the object's own transform and so are configured in place.
    Component* component = typeName == "Transform" ? object->GetTransform() : object->Attach(type->create());
    ReadFields(*component, *type, d, context, path);
}

// A template that cannot be loaded (missing, broken, or one that includes itself) leaves its object out:
// the loader has said why, and the rest of the tree stands without it.
GameObject* PlaceTemplate(const json& d, Scene* scene, TemplateReadContext& context,
                          const std::string& path) {
    const std::string resource = d["template"].get<std::string>();
    GameObject* original = Resources::LoadTemplate(resource);
    if (!original) {
        log::Error(context.source + ": " + path + ": template '" + resource +
                   "' could not be loaded; the object is left out");
        return nullptr;
    }
    // The clone starts in the staging scene and Place then moves it into the target scene, so the
    // loaded original stays untouched and can be placed again.
    GameObject* copy = Clone(original);
    // Without a name of its own the object takes the template's name, which reference paths then
    // have to use.
    copy->SetName(NameOr(d, original->Name()));
    Engine::Current().Place(copy, scene, nullptr);
    return copy;
}

GameObject* BuildTree(const json& d, Scene* scene, TemplateReadContext& context, const std::string& path,
                      int depth);

// Fills an object that already exists, whether newly created or cloned from a template. Tag and
// active flag change only when given, and for a placed template the listed children are added to
// those it brought along.
void BuildParts(const json& d, GameObject* object, Scene* scene, TemplateReadContext& context,
                const std::string& path, int depth) {
    if (d.contains("tag")) object->SetTag(d["tag"].get<std::string>());
    if (d.contains("active")) object->SetActive(d["active"].get<bool>());
    ReadPlacement(d, object->GetTransform(), context);
    if (const auto components = d.find("components"); components != d.end())
        for (const json& component : *components)
            ReadComponent(object, component, context, path);
    if (const auto children = d.find("children"); children != d.end()) {
        for (size_t i = 0; i < children->size(); ++i) {
            const json& child = (*children)[i];
            // An unnamed second child of "Guard" is reported as "Guard/children[1]", so an error
            // can be located even without names.
            const std::string childPath = path + "/" + NameOr(child, "children[" + std::to_string(i) + "]");
            // The child is complete, with its own children, before it is attached. A null result
            // means its template could not be loaded; the child is skipped and its siblings are
            // still built.
            if (GameObject* built = BuildTree(child, scene, context, childPath, depth + 1))
                built->GetTransform()->SetParent(object->GetTransform(), false);
        }
    }
}

GameObject* BuildTree(const json& d, Scene* scene, TemplateReadContext& context, const std::string& path,
                      int depth) {
    // The root has depth 0, so depths 0 to 47 are accepted and an object at depth 48 is refused.
    // The test comes before anything is created, so this level has nothing to undo.
    if (depth >= kMaxObjectDepth)
        Refuse(path, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    if (!d.is_object())
        Refuse(path, std::string("an object description must be a JSON object, not ") + d.type_name());
    CheckObjectKeys(d, path);
    // A misspelt key such as "postion" only draws a warning and has no effect, unlike a known key
    // with a value of the wrong kind.
    for (const auto& [key, value] : d.items())
        if (!ObjectKeys().contains(key))
            log::Warning(context.source + ": " + path + ": unknown object key '" + key + "' is ignored");
    GameObject* object = d.contains("template")
                             ? PlaceTemplate(d, scene, context, path)
                             : Engine::Current().CreateGameObject(NameOr(d, "GameObject"), scene);
    if (!object) return nullptr;
    // The object is still a root of its scene here: on a failure below it goes with what it holds so far.
    try {
        // A failing child destroys itself and rethrows before it is attached; this object then
        // goes together with the children attached earlier. Repeated up to the root, this leaves
        // nothing of the tree in the scene.
        BuildParts(d, object, scene, context, path, depth);
    } catch (...) {
        Engine::Current().DestroyImmediate(object);
        throw;
    }
    return object;
}

// Gives the reference to a target as a path below root, or JSON null when the target is null or
// outside the tree, since such a path could not be found again on reading.
json PathOf(const GameObject* root, const Object* target) {
    const GameObject* object = dynamic_cast<const GameObject*>(target);
    const Component* component = dynamic_cast<const Component*>(target);
    if (component) object = component->GetGameObject();
    if (!object || !object->GetTransform()->IsChildOf(root->GetTransform())) return nullptr;
    std::string path;
    // Walks upwards and puts each name in front: for Hand under Arm under the root, the path is
    // "Hand", then "Arm/Hand". The root's own name is left out, matching the lookup in Read, where
    // an empty path means the root.
    for (const Transform* t = object->GetTransform(); t != root->GetTransform(); t = t->Parent())
        path = t->GetGameObject()->Name() + (path.empty() ? "" : "/" + path);
    json out{{"ref", path}};
    if (component)
        if (const ComponentType* type = ComponentRegistry::Of(*component)) out["component"] = type->name;
    return out;
}

// First pass of Clone: creates the objects and components and records each original with its copy
// in map and pairs. Component fields stay unset here, because a reference may point to an object
// not cloned yet.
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
        // A new object already has a plain Transform, so that one is reused. The exact type test
        // sends a derived transform to the branch below, where it is created and attached.
        if (&part == original->GetTransform() && typeid(part) == typeid(Transform)) {
            target = copy->GetTransform();
        } else if (type && type->create) {
            target = copy->Attach(type->create());
        } else {
            // The component enters neither map nor pairs, so the second pass does not touch it.
            log::Error("Component of type '" + std::string(typeid(part).name()) + "' on '" +
                       original->Name() + "' is not registered and was left out of the clone");
            continue;
        }
        map.Add(component.get(), target);
        pairs.emplace_back(component.get(), target);
    }
    const Transform* from = original->GetTransform();
    // The transform is fetched again after the components, because attaching a transform-like
    // component replaces the one the copy started with.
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
    try {
        return BuildTree(d, scene, context, NameOr(d, "(root)"), 0);
    } catch (const DescriptionError& e) {
        // Only DescriptionError ends here; other exceptions still destroy the partial tree in
        // BuildTree but go on to the caller.
        log::Error(context.source + ": " + e.what());
        // Lets the caller tell a malformed description from a root template that could not be
        // loaded, as both return nullptr. The scene loader fails on the first and carries on after
        // the second.
        context.refused = true;
        return nullptr;
    }
}

GameObject* Read(const json& description, Scene* scene, const std::string& source) {
    TemplateReadContext context;
    context.source = source;
    GameObject* root = ReadTree(description, scene, context);
    if (!root) return nullptr;
    // Paths start below the root here, so "Arm/Hand" is looked up directly, whereas in a scene
    // they start with a root's name.
    context.ResolveAll([root](const std::string& path) -> GameObject* {
        if (path.empty()) return root;
        Transform* t = root->GetTransform()->Find(path);
        return t ? t->GetGameObject() : nullptr;
    });
    return root;
}

// The copy is left in the staging scene; moving it to its final scene is up to the caller, as
// PlaceTemplate does.
GameObject* Clone(const GameObject* original) {
    Engine& engine = Engine::Current();
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* copy = CloneObjects(original, engine.StagingScene(), map, pairs);
    // Runs once map holds the whole tree, so a field on the root that refers to its last child
    // already finds that child's copy.
    for (auto [from, to] : pairs)
        if (const ComponentType* type = ComponentRegistry::Of(*from))
            for (const FieldInfo* field : ComponentRegistry::AllFields(*type))
                field->copy(*from, *to, map);
    return copy;
}

json Write(const GameObject* root) {
    // A std::function rather than a plain lambda, so that the body can call itself for the
    // children.
    std::function<json(const GameObject*)> writeObject = [&](const GameObject* object) {
        const Transform* t = object->GetTransform();
        // Paths are taken from the top root, not from the object being written, because Read
        // resolves them from there.
        TemplateWritePath path = [root](const Object* target) { return PathOf(root, target); };
        json d{{"name", object->Name()},
               {"tag", object->Tag()},
               {"active", object->ActiveSelf()},
               {"position", FieldCodec<Vector3>::Write(t->LocalPosition(), path)},
               {"rotation", FieldCodec<Quaternion>::Write(t->LocalRotation(), path)},
               {"scale", FieldCodec<Vector3>::Write(t->LocalScale(), path)}};
        json components = json::array();
        for (const auto& component : object->Components()) {
            const ComponentType* type = ComponentRegistry::Of(*component);
            // Unregistered components are left out of the result without a message, since there is
            // no type name to write for them.
            if (!type) continue;
            json c{{"type", type->name}};
            for (const FieldInfo* field : ComponentRegistry::AllFields(*type))
                c[field->name] = field->write(*component, path);
            components.push_back(std::move(c));
        }
        d["components"] = std::move(components);
        json children = json::array();
        for (const Transform* child : t->Children())
            children.push_back(writeObject(child->GetGameObject()));
        d["children"] = std::move(children);
        return d;
    };
    return writeObject(root);
}

} // namespace umbra::templates
