#pragma once
// Fills the text component of its object from a language id each time the object is enabled, so a
// label shows the current language's text from its next enabling on.
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/frame/MonoBase.h"

#include <cstdint>

class LanguageText : public MonoBase {
public:
    /// The text component of this object, found on first use and kept; nullptr when it has none.
    umbra::Text* LblText();

    void OnEnable() override;

    /// The id whose text the object shows; 0 or less keeps the template's text.
    int32_t languageId = 0;

private:
    umbra::Ref<umbra::Text> lblText;
};
