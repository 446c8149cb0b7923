/*
 * Finds a text's row by id and picks the column of the language that is current at the time of the
 * call, so a text fetched after a language change is already in the new one.
 */
#include "game/player/GameToolLanguage.h"

#include "game/player/LanguageManager.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/LanguageDataModule.h"

namespace GameTool {
namespace {

// Kept after the first lookup; weak, so a module registered anew is fetched again instead of read
// after it is gone.
std::weak_ptr<LanguageDataModule> languageDataModule;

std::shared_ptr<LanguageDataModule> LanguageModule() {
    auto module = languageDataModule.lock();
    if (!module) {
        module = DataModuleManger::GetDataModule<LanguageDataModule>();
        languageDataModule = module;
    }
    return module;
}

} // namespace

std::string ToLangeuage(int32_t languageID) {
    const auto module = LanguageModule();
    const auto item = module ? module->GetItemDataById(languageID) : nullptr;
    // A missing module and a missing row end alike, in a visible notice rather than a blank label.
    if (!item) return MissingLanguageText;
    switch (LanguageManager::NowLanguage()) {
    case LanguageType::English:
        return item->DataTemp().english;
    case LanguageType::Chinese:
        return item->DataTemp().chinese;
    default:
        return {};
    }
}

std::string ReplaceAll(std::string text, std::string_view placeholder, const std::string& value) {
    // An empty placeholder matches at every position, so the loop below would never end.
    if (placeholder.empty()) return text;
    // The search resumes behind the inserted value, so replacing "X" by "XX" in "aXb" gives "aXXb"
    // and stops.
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

} // namespace GameTool
