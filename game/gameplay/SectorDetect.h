#pragma once
// A guard's field of view drawn on the ground: a flat fan that follows the guard, one ray per degree of
// its cone, each cut short by the first obstacle. Display only; the guard's own sight test decides what
// it sees.
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/frame/MonoBase.h"
#include "game/gameplay/EnemyState.h"
#include "game/tables/EnemyDataModule.h"

#include <cstdint>
#include <memory>
#include <vector>

class SectorDetect : public MonoBase {
public:
    umbra::Color searchColor;
    umbra::Color normalColor;
    bool reverseDiretion = false;
    float angle = 60;
    float range = 5;
    int32_t segments = 50;
    float distance = 0;
    std::shared_ptr<umbra::Mesh> mesh;
    std::shared_ptr<umbra::Material> material;
    umbra::MeshFilter* meshFilter = nullptr;
    umbra::MeshRenderer* meshRenderer = nullptr;
    std::vector<umbra::Vector3> vertexs;
    std::vector<int32_t> triangles;
    // The rim's rays and how far each reaches, kept so a steady fan allocates nothing.
    std::vector<umbra::Vector3> rayDirections;
    std::vector<float> rayDistances;
    umbra::Ref<umbra::Transform> target;
    bool isInit = false;
    umbra::Vector3 lastPos{0, 0, 0};
    umbra::Vector3 lastAngle{0, 0, 0};

    /// Takes the guard row's cone and starts following the guard.
    void Init(const EnemyDataItem& enemyDataItem, umbra::Transform* targetTransform);
    /// The fan's colour for the guard's alertness, on this renderer's own material.
    void SetColor(EnemyState enemyState);
    /// Clears the fan and returns the object to the pool.
    void OnDespan();

    void LateUpdate() override;
    void OnDisable() override;

private:
    void FollowTarget();
    void CastRim();
    void FillTriangles();
    void PublishMesh();
};
