#pragma once
// The current language, kept in the store. Every start begins in English unless the settings (the file or
// --language) name a language, or the player chose one in the game before; a choice the player makes
// changes every shown text at once.
#include "game/frame/SingleBase.h"
#include "game/tables/LanguageType.h"

#include <optional>
#include <string_view>

class LanguageManager : public SingleBase<LanguageManager> {
public:
    /// The setting that fixes the start-up language ("en" or "zh"), above the player's last choice.
    static constexpr const char* LanguageSetting = "language";

    /// The stored language; -1 (no language) until one was set.
    static LanguageType NowLanguage();
    static void NowLanguage(LanguageType language);
    /// Sets English, whatever was stored before and whatever the device's language is.
    static void SetNormalLanguage();
    /// Sets the start-up language: the setting when there is one, else the player's last choice, else
    /// English. A value that names no language with texts is logged and gives English.
    static void SetStartLanguage();
    /// The player's choice: becomes the current language, is kept for the next start, and every shown
    /// text is fetched again. A language without texts is refused with a logged error.
    static void ChooseLanguage(LanguageType language);
    /// The language of a settings code ("en", "zh"); nothing for any other text.
    static std::optional<LanguageType> FromCode(std::string_view code);
    /// Whether the language table carries texts for the language.
    static bool HasTexts(LanguageType language);
};
