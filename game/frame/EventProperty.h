#pragma once
// An observable value: writing a value that differs from the current one (by the
// type's equality) stores it and notifies every listener with the new value.
// Floats compare numerically and two NaNs count as equal; vectors compare by
// component. A listener that writes again starts a nested notification.
#include <cmath>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/frame/MulticastCallback.h"

namespace game {

template <class T>
struct DefaultEquality {
  static bool Equals(const T& a, const T& b) { return a == b; }
};
template <>
struct DefaultEquality<float> {
  static bool Equals(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
};

template <class T>
class EventProperty {
 public:
  using EqualityComparer = bool (*)(const T&, const T&);

  EventProperty() : m_Value{}, m_EqualityComparer(&EqualsDefault) {}
  explicit EventProperty(T initialValue) : m_Value(initialValue), m_EqualityComparer(&EqualsDefault) {}

  const T& Value() const { return m_Value; }
  void SetValue(T v) {
    if (m_EqualityComparer(v, m_Value)) return;
    m_Value = v;
    Execute();
  }

  void AddValueChangedEvent(const Callback<T>& action) { m_OnValueChanged.Subscribe(action); }
  void RemoveValueChangedEvent(const Callback<T>& action) { m_OnValueChanged.Unsubscribe(action); }

 private:
  static bool EqualsDefault(const T& a, const T& b) { return DefaultEquality<T>::Equals(a, b); }
  void Execute() {
    if (m_OnValueChanged.HasListeners()) m_OnValueChanged.Invoke(m_Value);
  }

  T m_Value;
  MulticastCallback<T> m_OnValueChanged;
  EqualityComparer m_EqualityComparer;
};

class EventIntProperty final : public EventProperty<int32_t> {
 public:
  using EventProperty::EventProperty;
};
class EventFloatProperty final : public EventProperty<float> {
 public:
  using EventProperty::EventProperty;
};
class EventBoolProperty final : public EventProperty<bool> {
 public:
  using EventProperty::EventProperty;
};
class EventVector2Property final : public EventProperty<glm::vec2> {
 public:
  using EventProperty::EventProperty;
};
class EventVector3Property final : public EventProperty<glm::vec3> {
 public:
  using EventProperty::EventProperty;
};

}  // namespace game
