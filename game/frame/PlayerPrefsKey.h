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
    /// Whether OffLineTimeKey was read on the clock that counts UTC seconds whatever the device's time
    /// zone (1); stamps written before it existed ran ahead or behind by the zone's offsets.
    static constexpr const char* OffLineUtcKey = "OffLineUtcKey";
    /// Seconds away measured and offered but not yet paid; offered again at the next start until paid.
    static constexpr const char* OffLineOfferKey = "OffLineOfferKey";
    /// The won level whose result screen has not paid its gold yet, and that gold (a double).
    static constexpr const char* UnpaidLevelKey = "UnpaidLevelKey";
    static constexpr const char* UnpaidGoldKey = "UnpaidGoldKey";
    static constexpr const char* CurrLevel = "CurrLevel";
    static constexpr const char* CurrTaskIDArray = "CurrTaskIDArray";
};
