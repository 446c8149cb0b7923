#pragma once
// Fills the text component of its object from a language id each time the object is enabled, and again
// while it is enabled whenever the player chooses another language, so every label changes at once.
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/frame/EventData.h"
#include "game/frame/MonoBase.h"

#include <cstdint>

class LanguageText : public MonoBase {
public:
    /// The text component of this object, found on first use and kept; nullptr when it has none.
    umbra::Text* LblText();

    void OnEnable() override;
    void OnDisable() override;

    /// The id whose text the object shows; 0 or less keeps the template's text.
    int32_t languageId = 0;

private:
    void Refresh();
    void OnLanguageChange(const EventData& data);

    umbra::Ref<umbra::Text> lblText;
};
