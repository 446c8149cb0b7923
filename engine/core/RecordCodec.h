#pragma once
// Plain records (structs of plain values, no references into the tree) as template fields: a JSON
// object of named members, so a list of them reads as
//   [{"EnemyBehavior": 3}, {"EnemyBehavior": 2, "paramsValue1": 1, "paramsValue2": 2}]
// A record type takes part by specialising RecordFields with its members in declared order:
//   template <> struct umbra::RecordFields<Cell> {
//       static constexpr auto members = std::make_tuple(umbra::Member("x", &Cell::x), ...);
//   };
// Members a description leaves out keep the record's defaults; a description that is not an object
// is an error of the template, reported like any other wrong type.
#include "engine/core/FieldCodec.h"

#include <tuple>
#include <type_traits>

namespace umbra {

template <class R, class M> struct RecordMember {
    const char* name;
    M R::*member;
};

template <class R, class M> constexpr RecordMember<R, M> Member(const char* name, M R::*member) {
    return {name, member};
}

template <class R> struct RecordFields;

template <class T, class = void> inline constexpr bool IsRecord = false;
template <class T> inline constexpr bool IsRecord<T, std::void_t<decltype(RecordFields<T>::members)>> = true;

template <class R> struct FieldCodec<R, std::enable_if_t<IsRecord<R>>> {
    static void Read(const nlohmann::json& j, R& record, TemplateReadContext& context) {
        const auto& members = j.get_ref<const nlohmann::json::object_t&>();
        record = R{};
        std::apply([&](const auto&... m) { (ReadMember(members, record, m, context), ...); },
                   RecordFields<R>::members);
    }
    static nlohmann::json Write(const R& record, const TemplateWritePath& path) {
        nlohmann::json out = nlohmann::json::object();
        std::apply(
            [&](const auto&... m) {
                ((out[m.name] = FieldCodec<MemberType<decltype(m)>>::Write(record.*(m.member), path)), ...);
            },
            RecordFields<R>::members);
        return out;
    }
    static void Copy(const R& from, R& to, const CloneMap&) { to = from; }

private:
    template <class M>
    using MemberType = std::remove_cvref_t<decltype(std::declval<R&>().*(std::declval<M>().member))>;

    template <class M>
    static void ReadMember(const nlohmann::json::object_t& members, R& record, const M& m,
                           TemplateReadContext& context) {
        // A record is copied as a whole when a tree is cloned, so a reference inside one would keep pointing
        // into the original tree.
        static_assert(!HoldsTreeReference<MemberType<M>>, "records hold plain values only");
        auto it = members.find(m.name);
        if (it != members.end()) FieldCodec<MemberType<M>>::Read(it->second, record.*(m.member), context);
    }
};

} // namespace umbra
