#pragma once
// Shared assets: objects that are not part of any scene and live for the whole
// run of the application (event channels, tuning values, templates). They keep
// their state across scene loads. OnAfterLoad runs each time an asset's authored
// values have been (re)loaded.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Asset : public Object {
 public:
  ~Asset() override = default;
  const std::string& AssetName() const { return m_AssetName; }
  virtual void OnAfterLoad() {}

 private:
  friend class Assets;
  std::string m_AssetName;
};

// The registry of shared assets, owned by the Engine.
class Assets {
 public:
  template <class T, class... Args>
  T& Add(const std::string& name, Args&&... args) {
    auto a = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *a;
    a->m_AssetName = name;
    m_Assets[name] = std::move(a);
    return ref;
  }
  template <class T>
  T* Find(const std::string& name) const {
    auto it = m_Assets.find(name);
    return it == m_Assets.end() ? nullptr : dynamic_cast<T*>(it->second.get());
  }
  template <class T>
  T& Get(const std::string& name) const {
    if (T* t = Find<T>(name)) return *t;
    throw std::runtime_error("Missing asset \"" + name + "\"");
  }
  // The asset of type T named name, added when there is none yet (several
  // parts of the content register in turn and use the same data).
  template <class T>
  T& FindOrAdd(const std::string& name) {
    if (T* t = Find<T>(name)) return *t;
    return Add<T>(name);
  }
  // Calls f(const Asset&) for every asset, in name order.
  template <class F>
  void ForEach(F&& f) const {
    for (const auto& [name, asset] : m_Assets) f(*asset);
  }
  // Runs every asset's after-load step (once at start-up, after authoring).
  void AfterLoadAll();
  void Clear() { m_Assets.clear(); }

 private:
  std::map<std::string, std::unique_ptr<Asset>> m_Assets;
};

}  // namespace engine
