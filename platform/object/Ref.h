// Objects that can be referred to across frames, and the weak handle that refers to them.
//
// A Ref<T> never dangles: it reads as none once its target has been removed, which for a
// destroyed object happens at the end of the frame in which it was destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

namespace lf {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique for the run, never reused.
  std::uint64_t InstanceId() const { return id_; }

 private:
  friend class RefBase;
  std::shared_ptr<Object*> cell_;
  std::uint64_t id_;
};

class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(Object* target) : cell_(target ? target->cell_ : nullptr) {}

  Object* Target() const { return cell_ ? *cell_ : nullptr; }
  void Reset() { cell_.reset(); }

 protected:
  std::shared_ptr<Object*> cell_;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}                          // NOLINT: reads like an assignment of none
  Ref(T* target) : RefBase(ToObject(target)) {}   // NOLINT
  Ref(T& target) : RefBase(ToObject(&target)) {}  // NOLINT
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

  T* get() const { return static_cast<T*>(AsT(Target())); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  // T may be an interface that is not an Object itself (a component implementing it is).
  static Object* ToObject(T* p) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return p;
    } else {
      return dynamic_cast<Object*>(p);
    }
  }
  static T* AsT(Object* o) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(o);
    } else {
      return dynamic_cast<T*>(o);
    }
  }
};

}  // namespace lf
