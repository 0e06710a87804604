#pragma once
// The stage layout component, one per game scene (StageGenerator::Instance()).
// It holds the corridor width: the quiz gates divide it among their answers,
// the answer walls size themselves to their share of it, and the layout widens
// the floor tiles to it and puts the side walls at x = -FloorsWidth/2 and
// x = +FloorsWidth/2. The width is authored (6 by default) and fixed while the
// scene lives; it is in place from construction on, before any gate is set up.
#include "game/frame/SingletonComponent.h"

namespace game {

class StageGenerator : public SingletonComponent<StageGenerator> {
 public:
  ENGINE_COMPONENT(StageGenerator)

  float FloorsWidth() const { return m_FloorsWidth; }
  void SetFloorsWidth(float width) { m_FloorsWidth = width; }

 private:
  float m_FloorsWidth = 6.f;
};

}  // namespace game
