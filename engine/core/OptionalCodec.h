#pragma once
// An optional value as a template field: null (or left out by a record) when it is not set.
#include "engine/core/FieldCodec.h"

#include <optional>

namespace umbra {

template <class T> struct FieldCodec<std::optional<T>> {
    static void Read(const nlohmann::json& j, std::optional<T>& value, TemplateReadContext& context) {
        value.reset();
        if (j.is_null()) return;
        FieldCodec<T>::Read(j, value.emplace(), context);
    }
    static nlohmann::json Write(const std::optional<T>& value, const TemplateWritePath& path) {
        return value ? FieldCodec<T>::Write(*value, path) : nlohmann::json();
    }
    static void Copy(const std::optional<T>& from, std::optional<T>& to, const CloneMap&) { to = from; }
};

} // namespace umbra
