#pragma once
// The current language, kept in the store. Every start resets it to English before any text is fetched.
#include "game/frame/SingleBase.h"
#include "game/tables/LanguageType.h"

class LanguageManager : public SingleBase<LanguageManager> {
public:
    /// The stored language; -1 (no language) until one was set.
    static LanguageType NowLanguage();
    static void NowLanguage(LanguageType language);
    /// Sets English, whatever was stored before and whatever the device's language is.
    static void SetNormalLanguage();
};
