// What content may name: component types, data-asset types, and the methods a button's click
// may be bound to ("Component.Method"). The engine registers its own; app/ registers the game's.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/object/Component.h"

namespace lf {

class DataAsset;

class Registry {
 public:
  struct BoundMethod {
    std::string component;  // the type name of the component that has it
    std::function<void(Component&)> call;
  };

  static Registry& Instance();

  template <class T>
  void Component() {
    components_[std::string(T::kTypeName)] = [] { return std::make_unique<T>(); };
  }
  template <class T>
  void Data() {
    data_[std::string(T::kTypeName)] = [] { return std::make_unique<T>(); };
  }
  // Registers T::method under "T.name".
  template <class T>
  void Method(std::string_view name, void (T::*method)()) {
    methods_[std::string(T::kTypeName) + "." + std::string(name)] = {
        std::string(T::kTypeName), [method](lf::Component& c) { (static_cast<T&>(c).*method)(); }};
  }

  std::unique_ptr<lf::Component> CreateComponent(std::string_view type) const;
  std::unique_ptr<DataAsset> CreateData(std::string_view type) const;
  const BoundMethod* FindMethod(std::string_view name) const;

 private:
  std::map<std::string, std::function<std::unique_ptr<lf::Component>()>, std::less<>> components_;
  std::map<std::string, std::function<std::unique_ptr<DataAsset>()>, std::less<>> data_;
  std::map<std::string, BoundMethod, std::less<>> methods_;
};

}  // namespace lf
