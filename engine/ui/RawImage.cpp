/*
 * Builds one textured quad the size of the element's rectangle, and registers the texture and its
 * coordinates as named properties.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace umbra {

// With a uvRect of {0, 0.25, 1, 0.5} the lower edge gets 1 - 0.25 = 0.75 and the upper edge 1 -
// 0.75 = 0.25.
void RawImage::PopulateMesh(UIMesh& mesh) {
    RectTransform* rect = GetRectTransform();
    if (!rect) return;
    Rect r = rect->GetRect();
    // Texture coordinates here count up from the bottom; SDL's count down from the top.
    mesh.Rectangle({r.x, r.y}, {r.x + r.width, r.y + r.height}, {uvRect.x, 1 - uvRect.y},
                   {uvRect.x + uvRect.width, 1 - (uvRect.y + uvRect.height)}, color);
}

UMBRA_COMPONENT(RawImage) {
    r.Base<Graphic>()
        .Field("texture", &RawImage::texture)
        .Property<std::vector<float>>(
            "uvRect",
            [](const RawImage& i) { return std::vector<float>{i.uvRect.x, i.uvRect.y, i.uvRect.width, i.uvRect.height}; },
            [](RawImage& i, const std::vector<float>& v) {
                // Checked before indexing; a list of any other length is logged and the old uvRect
                // stays.
                if (v.size() != 4) {
                    log::Error("RawImage on '" + i.GetGameObject()->Name() + "': uvRect must be [x, y, width, height]");
                    return;
                }
                i.uvRect = {v[0], v[1], v[2], v[3]};
            });
}

} // namespace umbra
