/*
 * Owns game objects through unique pointers and passes that ownership in and out, keeping each
 * object's back pointer to its scene in step.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace umbra {

Scene::~Scene() = default;

// The object carries its own slot, which lets Release remove it without a search.
size_t& Scene::Slot::operator()(const std::unique_ptr<GameObject>& object) const {
    return object->sceneSlot_;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    objects_.ForEach([&roots](const std::unique_ptr<GameObject>& object) {
        if (!object->GetTransform()->Parent()) roots.push_back(object.get());
    });
    return roots;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    objects_.Add(std::move(object));
}

// The object must be in this scene; dropping the returned pointer destroys it.
std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    std::unique_ptr<GameObject> owned = objects_.Remove(object->sceneSlot_);
    owned->scene_ = nullptr;
    // Nothing walks the objects while one is released: walks hand out copies or handles.
    objects_.CompactIfSparse();
    return owned;
}

} // namespace umbra
