#pragma once
// The plain name of a type as the run time prints it ("MainUI", "TaskManager"), without namespaces of
// the engine's own types removed: game types live in the global namespace, so theirs is the class name.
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
