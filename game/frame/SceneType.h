#pragma once
// The game's scenes; each value is the scene's build index.
enum class SceneType { Loading = 0, Main = 1 };
