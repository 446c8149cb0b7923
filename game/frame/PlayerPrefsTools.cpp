/*
 * Forwards each typed read and write to the engine's key-value store, turning booleans into
 * integers and doubles into text on the way in and back again on the way out. Reads use the
 * caller's default when the key is absent.
 */
#include "game/frame/PlayerPrefsTools.h"

#include "engine/core/DecimalText.h"
#include "engine/store/Prefs.h"
#include "game/frame/GameToolNumber.h"

using umbra::Prefs;

namespace {
constexpr int kDoubleDigits = 15;
}

void PlayerPrefsTools::SetData(std::string_view key, const std::string& value) { Prefs::SetString(key, value); }

std::string PlayerPrefsTools::GetData(std::string_view key, const std::string& defValue) {
    return Prefs::GetString(key).value_or(defValue);
}

void PlayerPrefsTools::SetData(std::string_view key, int value) { Prefs::SetInt(key, value); }

int PlayerPrefsTools::GetData(std::string_view key, int defValue) { return Prefs::GetInt(key).value_or(defValue); }

void PlayerPrefsTools::SetData(std::string_view key, float value) { Prefs::SetFloat(key, value); }

float PlayerPrefsTools::GetData(std::string_view key, float defValue) {
    return Prefs::GetFloat(key).value_or(defValue);
}

void PlayerPrefsTools::SetData(std::string_view key, bool value) { Prefs::SetInt(key, value ? 1 : 0); }

bool PlayerPrefsTools::GetData(std::string_view key, bool defValue) {
    // The default covers only an absent key; a present one for which GetInt yields no integer
    // compares unequal to 1 and reads false.
    if (!Prefs::HasKey(key)) return defValue;
    return Prefs::GetInt(key) == 1;
}

void PlayerPrefsTools::SetData(std::string_view key, double value) {
    // The sum 0.1 + 0.2 is written as 0.3, so a value read back may differ from the stored one in
    // its last bits.
    Prefs::SetString(key, umbra::FormatGeneral(value, kDoubleDigits));
}

double PlayerPrefsTools::GetData(std::string_view key, double defValue) {
    if (!Prefs::HasKey(key)) return defValue;
    return GameTool::ToDouble(Prefs::GetString(key).value_or(""));
}
