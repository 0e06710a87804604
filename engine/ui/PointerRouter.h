#pragma once
// Routes the frame's touches to user interface elements, before the frame's
// updates run (an engine system: add it with Engine::AddSystem<PointerRouter>()).
// Each touch is its own pointer. For one touch:
//   goes down  enter (on the elements now under it), then down on the top-most
//              element that takes downs
//   moves      exit/enter as the element under it changes
//   lifts      up on the element that took the down, click if the lift is on
//              that same element, then exit (a lifted finger hovers nothing)
// Handlers run one at a time; an exception ends only that handler's call.
#include <cstdint>
#include <map>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class PointerRouter final : public EngineSystem {
 public:
  void BeforeFrame() override;
  // Routes an input frame (BeforeFrame passes Input::Frame()).
  void Process(const InputFrame& frame);

  // The top-most graphic that catches the pointer at p (pixels), or nullptr.
  static SceneObject* RaycastTopmost(glm::vec2 p);
  // Whether pointer id is over some element (the game ignores such touches for steering).
  bool IsPointerOverObject(int32_t pointerId) const;

 private:
  struct Pointer {
    Ref<SceneObject> Hovered;
    Ref<SceneObject> Press;        // took the down
    Ref<SceneObject> ClickTarget;  // the click handler for that press
    glm::vec2 PressPosition{0.f};
  };
  void Hover(Pointer& p, SceneObject* hit, PointerEvent& data);
  std::map<int32_t, Pointer> m_Pointers;
};

}  // namespace engine
