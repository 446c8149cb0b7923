#pragma once
// A burst of camera-facing particles: count particles leave the object's position in random
// directions at startSpeed, fall with gravity, and grow or shrink and change colour over their
// lifetime. Directions come from the engine's seedable Random, so runs repeat.
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <vector>

namespace umbra {

class ParticleSystem : public Renderer {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
    };

    /// Emits one burst from where the object is now (on top of particles still alive).
    void Play();
    /// Removes every particle.
    void Clear() { particles_.clear(); }
    bool IsAlive() const { return !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }

    void Draw(DrawContext& context) override;
    void PrepareRaster(const DrawContext& context) override;
    void Advance(float deltaTime) override;

    int count = 10;
    float lifetime = 1;
    float startSpeed = 1;
    float startSize = 0.2f;
    float endSize = 0.2f;
    Color startColor;
    Color endColor;
    /// Downward acceleration in world units per second squared.
    float gravity = 0;
    /// Particles leave only along the ground plane (for splashes on the floor).
    bool flat = false;
    bool playOnEnable = true;
    /// Picture of one particle; a soft round dot when none.
    std::shared_ptr<Sprite> sprite;

protected:
    void OnRendererEnabled() override;

private:
    std::vector<Particle> particles_;
};

} // namespace umbra
