#pragma once
// Makes a golden material shimmer by sweeping its brightness parameter up and down between two bounds.
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "game/frame/MonoBase.h"

class GolderShan : public MonoBase {
public:
    /// Change of the value per second; its sign flips at each bound.
    float shanValueSpeed = 1;
    float shanValueMin = 0.3f;
    float shanValueMax = 0.7f;
    float shanValue = 0;
    umbra::Ref<umbra::MeshRenderer> mesh;
    bool isGolden = false;

    bool IsGolden() const { return isGolden; }
    void IsGolden(bool golden) { isGolden = golden; }

    void Awake() override;
    void Update() override;
};
