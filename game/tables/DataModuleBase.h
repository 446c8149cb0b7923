#pragma once
// Base of the data modules (rows joined with persisted state) and of their items.
#include <string>

/// Common base of the data items; it carries no behaviour.
class DataItemBase {
public:
    virtual ~DataItemBase() = default;
};

class DataModuleBase {
public:
    virtual ~DataModuleBase() = default;
    /// The module's class name, the name it is registered under.
    virtual std::string GetName() const = 0;
    virtual void OnRegister() {}
    virtual void OnUnregister() {}
};

/// Names a module after its class: Derived::ClassName is both its registry key and its GetName().
template <class Derived> class DataModule : public DataModuleBase {
public:
    std::string GetName() const override { return Derived::ClassName; }
};
