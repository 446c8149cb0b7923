#pragma once
// The game's typed access to the persistent store. Booleans are kept as the integers 1 and 0; doubles as
// locale-independent decimal text rounded to 15 significant digits.
#include <string>
#include <string_view>

class PlayerPrefsTools {
public:
    static void SetData(std::string_view key, const std::string& value);
    static std::string GetData(std::string_view key, const std::string& defValue);
    // Without these a string literal would convert to bool and pick the bool overloads.
    static void SetData(std::string_view key, const char* value) { SetData(key, std::string(value)); }
    static std::string GetData(std::string_view key, const char* defValue) {
        return GetData(key, std::string(defValue));
    }

    static void SetData(std::string_view key, int value);
    static int GetData(std::string_view key, int defValue);

    static void SetData(std::string_view key, float value);
    static float GetData(std::string_view key, float defValue);

    /// True is stored as 1; a present key reads true only when it holds exactly 1.
    static void SetData(std::string_view key, bool value);
    static bool GetData(std::string_view key, bool defValue);

    /// A present key whose text is no number reads 0, not the default.
    static void SetData(std::string_view key, double value);
    static double GetData(std::string_view key, double defValue);
};
