#pragma once
// The diamonds: the gem every diamond shows, the sparkle a pick-up leaves, and
// the diamond-group templates the stage generator places, one per group of
// content/Tuning/DiamondGroups.json, each a few objects named "Diamond" where
// the group wants them.
namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace game {
struct DiamondGroupTable;
struct PlayerRig;
}  // namespace game

namespace app {

// At start-up, with the runner's tuning (a diamond's float, spin and trigger
// are the runner's part of the content): the gem and the pick-up sparkle
// template "DiamondPickUpSparkle".
void RegisterDiamondLooks(engine::Engine& e, const game::PlayerRig& rig);
// The diamond-group templates, one under each group's name (after RegisterDiamondLooks).
void BuildDiamondTemplates(engine::Engine& e, const game::DiamondGroupTable& groups);

// Makes obj (a diamond of a diamond-group template, placed where its group
// wants it) a diamond: the Diamond component with its authored float and spin
// and pick-up sparkle, the faceted gem (replacing a mesh obj already has) and
// its glint, and a trigger volume unless obj has one. The gem is about one
// unit across: obj's scale sizes it. Call it after RegisterDiamondLooks.
void AddDiamondParts(engine::SceneObject& obj);

}  // namespace app
