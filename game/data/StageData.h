#pragma once
// A small asset with a start stage number and a current one; every load
// resets the current number to the initial one. Nothing in the game reads it:
// the stage that counts is GameProgressData's.
#include <cstdint>

#include "engine/core/Asset.h"
#include "game/frame/DebugViewAttribute.h"

namespace game {

class StageData : public engine::Asset, public IDebugView {
 public:
  static constexpr const char* ASSET_NAME = "StageData";
  void CollectDebugView(DebugViewAttribute& view) const override {
    view.Field("m_CurrentStageNumber", m_CurrentStageNumber);
  }

  int32_t CurrentStageNumber() const { return m_CurrentStageNumber; }
  void SetCurrentStageNumber(int32_t value) { m_CurrentStageNumber = value; }
  int32_t InitialStageNumber() const { return m_InitialStageNumber; }
  void SetInitialStageNumber(int32_t value) { m_InitialStageNumber = value; }
  void OnAfterLoad() override { m_CurrentStageNumber = m_InitialStageNumber; }

 private:
  int32_t m_InitialStageNumber = 1;
  int32_t m_CurrentStageNumber = 1;
};

}  // namespace game
