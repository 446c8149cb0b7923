#pragma once
// Base of everything that can die: game objects and components. Each object has a generational id, so a
// handle to a destroyed object reads as absent instead of pointing at whatever reused its memory.
#include <cstdint>
#include <string>

namespace umbra {

struct ObjectId {
    uint32_t index = 0; // 0 is the null id
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    /// True once Destroy was called on it (the object itself goes away at the end of the frame).
    bool IsDestroying() const { return destroying_; }

    /// Finds a live object by id; nullptr when it was destroyed or never existed.
    static Object* Resolve(ObjectId id);

protected:
    void MarkDestroying() { destroying_ = true; }

private:
    ObjectId id_;
    std::string name_;
    bool destroying_ = false;
    friend class Engine;
};

/// A weak handle: reads as absent (nullptr) once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? object->Id() : ObjectId{}) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The object, or nullptr when absent.
    T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    ObjectId Id() const { return id_; }

private:
    ObjectId id_;
};

} // namespace umbra
