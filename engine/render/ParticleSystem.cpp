/*
 * Simulates a burst of particles and draws them as camera-facing quads. Play appends particles,
 * Advance moves and ages them and removes the expired, and Draw works out size and colour from
 * age, so neither is stored per particle. Positions are in world space, so a burst doesn't follow
 * the object once it has left.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace umbra {
namespace {

constexpr float TwoPi = 6.28318530718f;

// A uniform height with a uniform angle spreads directions evenly over the sphere. The horizontal
// part keeps the length at 1: height 0.6 leaves sqrt(1 - 0.36) = 0.8.
Vector3 RandomDirection(bool flat) {
    float angle = Random::Range(0.0f, TwoPi);
    float height = flat ? 0.0f : Random::Range(-1.0f, 1.0f);
    float across = std::sqrt(std::max(0.0f, 1.0f - height * height));
    return {across * std::cos(angle), height, across * std::sin(angle)};
}

} // namespace

void ParticleSystem::OnRendererEnabled() {
    if (playOnEnable) Play();
}

void ParticleSystem::Play() {
    Vector3 origin = GetTransform()->Position();
    for (int i = 0; i < count; ++i)
        particles_.push_back({origin, RandomDirection(flat) * startSpeed, 0});
}

void ParticleSystem::Advance(float deltaTime) {
    for (Particle& p : particles_) {
        p.age += deltaTime;
        // Moves by the velocity from before this step's gravity: from rest with gravity 10 and
        // steps of 0.1, the first step moves nothing and the second 0.1 down.
        p.position += p.velocity * deltaTime;
        p.velocity.y -= gravity * deltaTime;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
}

void ParticleSystem::PrepareRaster(const DrawContext& /*context*/) {
    // Asks for the same size as Draw passes to Handle, so the raster prepared is the one drawn.
    if (sprite && sprite->texture) sprite->texture->Prepare(sprite->texture->Width(), sprite->texture->Height());
}

void ParticleSystem::Draw(DrawContext& context) {
    if (particles_.empty()) return;
    // The dot stands in for a missing sprite only; a sprite without a texture draws nothing.
    std::shared_ptr<Texture> texture = sprite ? sprite->texture : TextureCache::Current().SoftDot();
    if (!texture) return;
    SDL_Texture* handle = texture->Handle(context.renderer, texture->Width(), texture->Height());
    if (!handle) return;
    float width = static_cast<float>(std::max(1, texture->Width()));
    float height = static_cast<float>(std::max(1, texture->Height()));
    Rect rect = sprite ? sprite->rect : Rect{0, 0, width, height};
    // Pixels become texture fractions: x 16 and width 32 in a 64-pixel texture give 0.25 to 0.75.
    float u0 = rect.x / width, u1 = (rect.x + rect.width) / width;
    float v0 = rect.y / height, v1 = (rect.y + rect.height) / height;

    for (const Particle& p : particles_) {
        // Sizes 0.2 to 0.6 at half the lifetime give t = 0.5 and half = 0.2; the lifetime test
        // avoids dividing by zero.
        float t = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
        float half = 0.5f * (startSize + (endSize - startSize) * t);
        Color c = math::Lerp(startColor, endColor, t);
        glm::vec4 tint(c.r, c.g, c.b, c.a);
        glm::vec4 centre = context.viewProjection * glm::vec4(p.position, 1.0f);
        // Offsets in clip units keep the quad facing the camera at its world size.
        glm::vec4 dx(half * context.projectionScale.x, 0, 0, 0),
            dy(0, half * context.projectionScale.y, 0, 0);
        // Clip y points up but texture rows count from the top, so the lower corners take v1.
        context.batch.Quad(handle, {centre - dx - dy, {u0, v1}, tint}, {centre + dx - dy, {u1, v1}, tint},
                           {centre + dx + dy, {u1, v0}, tint}, {centre - dx + dy, {u0, v0}, tint});
    }
}

UMBRA_COMPONENT(ParticleSystem) {
    r.Base<Renderer>()
        .Field("count", &ParticleSystem::count)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("flat", &ParticleSystem::flat)
        .Field("playOnEnable", &ParticleSystem::playOnEnable)
        .Field("sprite", &ParticleSystem::sprite);
}

} // namespace umbra
