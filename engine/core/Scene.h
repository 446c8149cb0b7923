#pragma once
// A scene owns its game objects. Live scenes run hooks; the template store holds loaded templates
// outside any live scene, and the keep-alive scene holds objects that survive scene loads.
#include "engine/core/StableList.h"

#include <memory>
#include <string>
#include <vector>

namespace umbra {

class GameObject;

class Scene {
public:
    enum class Kind { Live, KeepAlive, Templates, Loading };

    Scene(std::string name, int buildIndex, Kind kind) : name_(std::move(name)), buildIndex_(buildIndex), kind_(kind) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    /// Whether objects in this scene receive hooks.
    bool IsLive() const { return kind_ == Kind::Live || kind_ == Kind::KeepAlive; }
    Kind GetKind() const { return kind_; }
    /// Objects without a parent, in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t ObjectCount() const { return objects_.Count(); }

private:
    friend class Engine;
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);

    std::string name_;
    int buildIndex_;
    Kind kind_;
    struct Slot {
        size_t& operator()(const std::unique_ptr<GameObject>& object) const;
    };
    // In creation order, which "find the first object of a type" relies on.
    StableList<std::unique_ptr<GameObject>, Slot> objects_;
};

} // namespace umbra
