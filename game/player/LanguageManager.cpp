#include "game/player/LanguageManager.h"

#include "game/frame/PlayerPrefsKey.h"
#include "game/frame/PlayerPrefsTools.h"

LanguageType LanguageManager::NowLanguage() {
    return static_cast<LanguageType>(PlayerPrefsTools::GetData(PlayerPrefsKey::NowLanguage, -1));
}

void LanguageManager::NowLanguage(LanguageType language) {
    PlayerPrefsTools::SetData(PlayerPrefsKey::NowLanguage, static_cast<int>(language));
}

void LanguageManager::SetNormalLanguage() {
    NowLanguage(LanguageType::English);
}
