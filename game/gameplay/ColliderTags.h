#pragma once

// The tags level and guard templates give their colliders, and which rays, touches and trigger boxes
// ask for: one spelling shared by the level compiler that writes them and the play code that reads them.
namespace ColliderTags {

// Walls and crates: the only colliders that stop sight, fans, strikes and knock-backs.
inline constexpr const char* Obstacle = "Obs";
// A guard's body.
inline constexpr const char* Enemy = "Enemy";

} // namespace ColliderTags
