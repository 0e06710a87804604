/*
 * Looks up the element's UiTransform anew on each call.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiTransform.h"

namespace engine {

UiTransform* UiGraphic::GetUiTransform() const { return Find<UiTransform>(); }

}  // namespace engine
