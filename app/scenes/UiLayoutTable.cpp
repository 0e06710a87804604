#include "app/scenes/UiLayoutTable.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiTransform.h"

namespace app {

engine::SceneObject& CreateUiObject(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                                    const RectLayout& r) {
  engine::SceneObject& go = scene.CreateObject(name, &parent);
  auto& rt = go.Add<engine::UiTransform>();
  rt.SetAnchorMin(r.AnchorMin);
  rt.SetAnchorMax(r.AnchorMax);
  rt.SetSizeOffset(r.Size);
  rt.SetPositionOffset(r.Position);
  rt.SetPivot(r.Pivot);
  return go;
}

}  // namespace app
