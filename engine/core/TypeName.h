#pragma once
// The name of a type as the run time prints it, namespaces included ("MainUI", "umbra::Button"), for
// messages and debug names. Assets are never looked up by it: a namespace would change it, so lookups
// use the name a component registered under.
#include <string>
#include <typeinfo>

namespace umbra {

/// Demangled name of a type_info.
std::string TypeName(const std::type_info& type);

template <class T>
const std::string& TypeNameOf() {
    static const std::string name = TypeName(typeid(T));
    return name;
}

} // namespace umbra
