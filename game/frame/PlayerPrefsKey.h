#pragma once
// Fixed store keys; each constant's text is its own name.

class PlayerPrefsKey {
public:
    static constexpr const char* SoundKey = "SoundKey";
    static constexpr const char* VibrateKey = "VibrateKey";
    static constexpr const char* NowLanguage = "NowLanguage";
    /// The language the player last chose in the game; the next start begins in it.
    static constexpr const char* ChosenLanguage = "ChosenLanguage";
    static constexpr const char* OffLineTimeKey = "OffLineTimeKey";
    /// Whether OffLineTimeKey was read on the server-synchronised clock (1) or the device's (0).
    static constexpr const char* OffLineClockKey = "OffLineClockKey";
    static constexpr const char* CurrLevel = "CurrLevel";
    static constexpr const char* CurrTaskIDArray = "CurrTaskIDArray";
};
