#pragma once
// The one untyped payload of an event: nothing, a bool, an int, an enumeration value or a 3-vector.
#include <glm/vec3.hpp>

#include <cstdint>
#include <type_traits>
#include <typeindex>
#include <variant>

class EventData {
public:
    EventData() = default;
    EventData(bool value) : value_(value) {}
    EventData(int32_t value) : value_(value) {}
    EventData(const glm::vec3& value) : value_(value) {}
    template <class E>
        requires std::is_enum_v<E>
    EventData(E value) : value_(Enum{std::type_index(typeid(E)), static_cast<int>(value)}) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }

    /// Reads the payload as the kind its event carries; another kind reads as the type's zero value.
    template <class T>
    T As() const {
        if constexpr (std::is_enum_v<T>) {
            const Enum* e = std::get_if<Enum>(&value_);
            return e && e->type == std::type_index(typeid(T)) ? static_cast<T>(e->value) : T{};
        } else {
            const T* v = std::get_if<T>(&value_);
            return v ? *v : T{};
        }
    }

private:
    struct Enum {
        std::type_index type;
        int value;
    };
    std::variant<std::monostate, bool, int32_t, Enum, glm::vec3> value_;
};
