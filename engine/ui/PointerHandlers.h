#pragma once
// The pointer event interfaces a component implements (next to deriving from
// Component) to hear about the pointer on its element. An event goes to the
// top-most graphic under the pointer and from there up the hierarchy to the
// first object with a component that takes it; enter and exit go to every
// object that the pointer came onto or left.
#include "engine/ui/PointerEvent.h"

namespace engine {

class IPressReceiver {
 public:
  virtual ~IPressReceiver() = default;
  virtual void OnPress(const PointerEvent& data) = 0;
};
class IReleaseReceiver {
 public:
  virtual ~IReleaseReceiver() = default;
  virtual void OnRelease(const PointerEvent& data) = 0;
};
class IClickReceiver {
 public:
  virtual ~IClickReceiver() = default;
  virtual void OnClick(const PointerEvent& data) = 0;
};
class IHoverBeginReceiver {
 public:
  virtual ~IHoverBeginReceiver() = default;
  virtual void OnHoverBegin(const PointerEvent& data) = 0;
};
class IHoverEndReceiver {
 public:
  virtual ~IHoverEndReceiver() = default;
  virtual void OnHoverEnd(const PointerEvent& data) = 0;
};

}  // namespace engine
