/*
 * Runs the after-load hook of each registered asset, in name order.
 */
#include "engine/core/Asset.h"

namespace engine {
void Assets::AfterLoadAll() {
  for (auto& [name, a] : m_Assets) a->OnAfterLoad();
}
}  // namespace engine
