#pragma once
// Templates (prefabs and scenes) as JSON trees of objects:
//   { "name": "Guard", "tag": "Enemy", "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "BoxCollider", "size": [1, 2, 1] } ],
//     "children": [ ... ] }
// An object may instead name another template to place: { "template": "Prefab/Effect/EndArrow", ... },
// with its own name, active flag and placement overriding the template's. A scene file holds
// { "name": "Main", "objects": [ ... ] }; its references start with a root object's name.
#include "engine/core/FieldCodec.h"

#include <nlohmann/json.hpp>

#include <string>

namespace umbra {

class Scene;
class GameObject;

namespace templates {

/// Builds one object tree into a scene (hooks run only if the scene is live) and resolves its references
/// relative to its root. Reports problems with the source name and returns nullptr when nothing could be
/// built.
GameObject* Read(const nlohmann::json& description, Scene* scene, const std::string& source);

/// Builds the object of a description and its children, leaving references for the caller to resolve.
/// A description of the wrong shape (a key of the wrong kind, a malformed field, nesting too deep) builds
/// nothing: the error names the source, the object's path and the fault, the context is marked refused and
/// the result is nullptr. A placed template that cannot be loaded only leaves its object out.
GameObject* ReadTree(const nlohmann::json& description, Scene* scene, TemplateReadContext& context);

/// Clones a tree into the staging scene, remapping references that point inside it.
GameObject* Clone(const GameObject* original);

/// Writes a tree back as a description (the inverse of Read for registered fields).
nlohmann::json Write(const GameObject* root);

} // namespace templates
} // namespace umbra
