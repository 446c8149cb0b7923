/*
 * Registers the mesh field, so templates can name a mesh.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/ComponentRegistry.h"

namespace umbra {

UMBRA_COMPONENT(MeshFilter) {
    r.Field("mesh", &MeshFilter::mesh);
}

} // namespace umbra
