/*
 * Keeps two numbers in the store: the current language, which text lookups read, and the player's
 * choice, which ChooseLanguage writes. SetStartLanguage overwrites the current one at start-up but
 * leaves the choice alone, so a setting overrides the choice without erasing it.
 */
#include "game/player/LanguageManager.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/frame/PlayerPrefsKey.h"
#include "game/frame/PlayerPrefsTools.h"

#include <string>

namespace {

// Passed to the store as the default, so a key that was never written reads as this.
constexpr int NoLanguage = -1;

LanguageType LanguageFromSetting(const std::string& code) {
    if (auto language = LanguageManager::FromCode(code)) return *language;
    umbra::log::Error("Setting '" + std::string(LanguageManager::LanguageSetting) + "' is '" + code +
                      "', not en or zh; the game starts in English");
    return LanguageType::English;
}

// The store is written by this game only, but a profile copied from another build may hold anything.
LanguageType LanguageFromChoice(int stored) {
    const auto language = static_cast<LanguageType>(stored);
    // The cast accepts any number, so the check has to come before the value is used.
    if (LanguageManager::HasTexts(language)) return language;
    umbra::log::Error("The stored language choice " + std::to_string(stored) +
                      " names no language with texts; the game starts in English");
    return LanguageType::English;
}

LanguageType StartLanguage() {
    const std::string code = umbra::Settings::GetString(LanguageManager::LanguageSetting);
    // Any setting that is not empty wins, even an unknown one: "fr" gives English, not the
    // player's stored choice.
    if (!code.empty()) return LanguageFromSetting(code);
    const int chosen = PlayerPrefsTools::GetData(PlayerPrefsKey::ChosenLanguage, NoLanguage);
    return chosen == NoLanguage ? LanguageType::English : LanguageFromChoice(chosen);
}

} // namespace

LanguageType LanguageManager::NowLanguage() {
    return static_cast<LanguageType>(PlayerPrefsTools::GetData(PlayerPrefsKey::NowLanguage, NoLanguage));
}

void LanguageManager::NowLanguage(LanguageType language) {
    // Stores without a check and raises no event, so labels already on screen keep their text;
    // ChooseLanguage adds both.
    PlayerPrefsTools::SetData(PlayerPrefsKey::NowLanguage, static_cast<int>(language));
}

void LanguageManager::SetNormalLanguage() {
    NowLanguage(LanguageType::English);
}

void LanguageManager::SetStartLanguage() {
    NowLanguage(StartLanguage());
}

void LanguageManager::ChooseLanguage(LanguageType language) {
    if (!HasTexts(language)) {
        umbra::log::Error("The language " + std::to_string(static_cast<int>(language)) +
                          " has no texts; the language stays as it is");
        return;
    }
    NowLanguage(language);
    PlayerPrefsTools::SetData(PlayerPrefsKey::ChosenLanguage, static_cast<int>(language));
    // Raised after the store is written, because listeners fetch their texts through NowLanguage.
    EventManager::Call(EventNames::OnLanguageChange);
}

std::optional<LanguageType> LanguageManager::FromCode(std::string_view code) {
    // The match is exact: "EN" or "en-US" yields nothing.
    if (code == "en") return LanguageType::English;
    if (code == "zh") return LanguageType::Chinese;
    return std::nullopt;
}

bool LanguageManager::HasTexts(LanguageType language) {
    // Keep this in step with the languages that GameTool::ToLangeuage has a case for.
    return language == LanguageType::English || language == LanguageType::Chinese;
}
