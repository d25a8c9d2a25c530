#pragma once
// Checked handles. Every entity and component is an Object with a lifeline; a Ref<T> holds the
// lifeline, so once the object is destroyed the Ref reads as empty instead of dangling.
// Dereferencing an empty Ref raises a host Fault.

#include <memory>
#include <string>
#include <typeinfo>

#include "host/core/Fault.h"

namespace host {

class Object;

struct Lifeline {
  Object* object = nullptr;
};

/// Base of everything a Ref can point at.
class Object {
 public:
  Object() : lifeline_(std::make_shared<Lifeline>(Lifeline{this})) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { lifeline_->object = nullptr; }

  const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }
  /// Called by the host when the object is destroyed; Refs read empty from then on.
  void cutLifeline() { lifeline_->object = nullptr; }
  bool alive() const { return lifeline_->object != nullptr; }

 private:
  std::shared_ptr<Lifeline> lifeline_;
};

std::string demangledName(const std::type_info& type);
std::string demangledName(const char* mangledName);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object) {
    if (object) line_ = object->lifeline();
  }
  Ref(T& object) : Ref(&object) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

  /// The object, or nullptr when the reference is empty or the object is gone.
  T* get() const { return (line_ && line_->object) ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  bool empty() const { return get() == nullptr; }

  T& operator*() const { return checked(); }
  T* operator->() const { return &checked(); }
  T& checked() const {
    T* p = get();
    if (!p) fault("empty reference to " + demangledName(typeid(T)));
    return *p;
  }

  void reset() {
    line_.reset();
    ptr_ = nullptr;
  }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }

 private:
  std::shared_ptr<Lifeline> line_;
  T* ptr_ = nullptr;
};

}  // namespace host
