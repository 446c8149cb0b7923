#pragma once
// Fixed tuning values and resource folders shared by several subsystems; nothing here changes at run time.
#include <array>
#include <map>

class GameConfig {
public:
    static constexpr const char* UIViewPath = "Prefab/UI/View/";
    static constexpr const char* UIItemPath = "Prefab/UI/Item/";
    static constexpr const char* UIImagePath = "Texture/UI/";
    static constexpr const char* ImagePath = "Texture/";
    static constexpr const char* SoundPath = "Sound/";
    static constexpr const char* EffectPath = "Prefab/Effect/";
    static constexpr const char* LevelPath = "Prefab/Game/Level/";
    static constexpr const char* EnemyPath = "Prefab/Game/Enemy/";
    static constexpr const char* ActorPath = "Prefab/Game/Actor/";

    static constexpr const char* GoldImage = "U_Z_zhujiemian019";
    static constexpr const char* DiamondImage = "U_zhujiemian_019";

    static constexpr int CloseTweenGroupIndex = 999;
    static constexpr int NormalTaskTotal = 4;

    /// Gold price of a random character, keyed by how many characters are still locked (1 to 5 only).
    static inline const std::map<int, double> DicRandomSkinCost = {
        {5, 1000}, {4, 5000}, {3, 10000}, {2, 20000}, {1, 50000}};

    /// Lower (inclusive) and upper (exclusive) bound of the skin screen's video reward, in units of 50 gold.
    static inline const std::array<int, 2> SkinVdieoGetGold = {4, 8};
};
