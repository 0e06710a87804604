#pragma once
// The building templates the buildings generator lines the corridor with, one
// per shape the stage's scenery names (StageLook.h).
namespace engine {
class Engine;
}

namespace app {

// Each building: the root's drawer takes the shared building material (tinted
// per stage) on a body of four faces (the sides, the back and the roof; the
// bottom stands on the ground), the front (-z) is the child "Front" (a quad
// the generator may cut to what its neighbour leaves in sight), the windows
// flat panes just off the long sides ("Windows") and the front
// ("FrontWindows", cut with the front); an upper tier ("Top") where authored.
void BuildBuildingTemplates(engine::Engine& e);

}  // namespace app
