/*
 * Keeps each key's script name in one place, so reading and writing scripts agree.
 */
#include "engine/input/Key.h"

namespace umbra {

const char* KeyName(Key key) {
    switch (key) {
    case Key::Back:
        return "back";
    }
    return "unknown";
}

std::optional<Key> KeyNamed(std::string_view name) {
    if (name == KeyName(Key::Back)) return Key::Back;
    return std::nullopt;
}

} // namespace umbra
