#pragma once
// Holds the mesh that a mesh renderer on the same object draws.
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace umbra {

class MeshFilter : public Component {
public:
    /// The mesh, shared with whoever else holds it; nullptr for none.
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> newMesh) { mesh = std::move(newMesh); }

    std::shared_ptr<Mesh> mesh;
};

} // namespace umbra
