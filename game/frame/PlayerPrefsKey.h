#pragma once
// Fixed store keys; each constant's text is its own name.

class PlayerPrefsKey {
public:
    static constexpr const char* SoundKey = "SoundKey";
    static constexpr const char* VibrateKey = "VibrateKey";
    static constexpr const char* NowLanguage = "NowLanguage";
    static constexpr const char* OffLineTimeKey = "OffLineTimeKey";
    static constexpr const char* CurrLevel = "CurrLevel";
    static constexpr const char* CurrTaskIDArray = "CurrTaskIDArray";
};
