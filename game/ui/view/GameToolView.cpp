/*
 * Helpers for views: finding animations by group, projecting a world point onto the interface and
 * parsing colours. They keep no state, and on unusable input they return an empty list, the origin
 * or white instead of failing.
 */
#include "game/ui/view/GameToolView.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/ui/view/UIManager.h"

#include <charconv>

namespace GameTool {

std::vector<Tween::TweenBase*> GetTweenByGroup(const umbra::Transform* tran, int groupId) {
    if (!tran) return {};
    return GetTweenByGroup(tran->GetGameObject()->GetComponentsInChildren<Tween::TweenBase>(), groupId);
}

umbra::Vector2 WorldToUI(const umbra::Vector3& woldPos, const umbra::RectTransform* uiParent) {
    umbra::Camera* camera = umbra::Camera::Main();
    if (!camera || !uiParent) {
        umbra::log::Error("WorldToUI needs a main camera and an interface rectangle");
        return {0, 0};
    }
    // The point passes through two cameras: the main one gives screen pixels, then the interface
    // camera turns those into a point local to uiParent.
    umbra::Vector2 screen = umbra::RectTransformUtility::WorldToScreenPoint(camera, woldPos);
    umbra::Vector2 local{0, 0};
    umbra::RectTransformUtility::ScreenPointToLocalPointInRectangle(uiParent, screen,
                                                                    UIManager::getInstance().UiCamera(), local);
    return local;
}

umbra::Color HexToColor(std::string_view hex) {
    int channels[4] = {};
    for (int i = 0; i < 4; ++i) {
        // Text under eight characters yields an empty pair, which the check below rejects.
        std::string_view pair = hex.size() >= 8 ? hex.substr(i * 2, 2) : std::string_view();
        auto [end, error] = std::from_chars(pair.data(), pair.data() + pair.size(), channels[i], 16);
        // Parsing stops at the first character that is no digit, so "1G" is caught by the end test
        // and "G1" by the error. A sign needs its own test, since "-1" would parse as a negative
        // channel.
        if (pair.empty() || error != std::errc() || end != pair.data() + pair.size() || pair[0] == '-' ||
            pair[0] == '+') {
            umbra::log::Error("HexToColor: '" + std::string(hex) + "' is not eight hexadecimal digits RRGGBBAA");
            return {1, 1, 1, 1};
        }
    }
    // For example, "FF800040" gives 255, 128, 0 and 64, so about 1, 0.5, 0 and 0.25.
    return {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
}

} // namespace GameTool
