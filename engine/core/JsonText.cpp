/*
 * Turns text into a JSON value after a linear scan of its bracket depth, so text nested too deep
 * is refused before the parser runs. Failure gives an empty optional and a reason in problem,
 * which success leaves untouched.
 */
#include "engine/core/JsonText.h"

#include <algorithm>

namespace umbra {

int JsonNestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so \" does not end the string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // For [{"a":"]"}] the depth goes 1, 2, 1, 0 and the result is 2; the quoted bracket is
            // ignored.
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Without the check above, stray closers would drive the depth negative and hide later
            // nesting: ]][ still counts as 1.
            --depth;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& problem) {
    if (const int depth = JsonNestingDepth(text); depth > kMaxJsonDepth) {
        problem = "it nests " + std::to_string(depth) + " levels deep, more than the " +
                  std::to_string(kMaxJsonDepth) + " allowed";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        problem = std::string("it is not valid JSON: ") + error.what();
        return std::nullopt;
    } catch (const nlohmann::json::out_of_range& error) {
        // A number beyond any double (1e380) is well-formed text the parser still cannot hold.
        problem = std::string("it holds a number out of range: ") + error.what();
        return std::nullopt;
    }
}

} // namespace umbra
