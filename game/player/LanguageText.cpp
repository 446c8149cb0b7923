/*
 * Enabling the object and the language event both lead to Refresh, which writes the text of
 * languageId into the label. A change made while the object is disabled is not heard, which is why
 * OnEnable refreshes as well as subscribes.
 */
#include "game/player/LanguageText.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/player/GameToolLanguage.h"

UMBRA_COMPONENT(LanguageText) {
    r.Base<umbra::Behaviour>().Field("languageId", &LanguageText::languageId);
}

umbra::Text* LanguageText::LblText() {
    // While the object has no text component, each call searches again.
    if (!lblText) lblText = GetComponent<umbra::Text>();
    return lblText.Get();
}

void LanguageText::OnEnable() {
    Refresh();
    EventManager::Add(EventNames::OnLanguageChange, {this, &LanguageText::OnLanguageChange});
}

void LanguageText::OnDisable() {
    EventManager::Remove(EventNames::OnLanguageChange, {this, &LanguageText::OnLanguageChange});
}

void LanguageText::Refresh() {
    if (languageId <= 0) return;
    if (umbra::Text* text = LblText()) text->text = GameTool::ToLangeuage(languageId);
}

void LanguageText::OnLanguageChange(const EventData& /*data*/) {
    Refresh();
}
