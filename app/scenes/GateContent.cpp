/*
 * Builds the "QuizGate" template: a question board, the corridor's side posts, one correct and one
 * incorrect answer panel, and two triggers the runner meets before them. The runner comes from -z,
 * so whatever faces or precedes him has a negative z. The helpers hang their objects under the
 * template and register the main ones with the root's Quiz. The breakable slab's physics body is
 * passed from the correct panel to the approach trigger, which fixes the order of those two steps.
 */
#include "app/scenes/GateContent.h"

#include <vector>

#include "app/scenes/Authoring.h"
#include "app/scenes/CorridorContent.h"
#include "app/scenes/StageLook.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/ParticleDrawer.h"
#include "engine/render/SpriteDrawer.h"
#include "game/frame/PlayerEvents.h"
#include "game/stage/Quiz.h"
#include "game/walls/AnswerDecisionCollider.h"
#include "game/walls/AnswerWall.h"
#include "game/walls/BrakableWallSetter.h"
#include "game/walls/BreakableSurface.h"
#include "game/walls/CorrectWall.h"
#include "game/walls/InCorrectWall.h"
#include "game/walls/SlotFrame.h"

namespace app {

namespace {

using engine::ObjectTemplate;
using engine::SceneObject;

// The panels' size as authored: one slot of three; the gate's SetWallSize
// resizes them to the answer count.
struct PanelSize {
  float SlotWidth, Height, Depth;
};

// Worked out afresh from the current look on each call, so every helper agrees on the size. A
// floor 9 wide gives slots 3 wide.
PanelSize Panel() {
  const StageTuning& t = Look().Tuning;
  return {t.FloorsWidth / 3.f, t.PanelHeight, t.PanelDepth};
}

// Two thin posts on a panel's borders (placed by SlotFrame once the panel is sized).
void AddSlotFrame(ObjectTemplate& tmpl, SceneObject& panel, engine::BoxCollider& widthFrom) {
  const StageLook& look = Look();
  const StageTuning& t = look.Tuning;
  engine::Transform* edges[2] = {};
  for (int side = 0; side < 2; ++side) {
    SceneObject& edge = tmpl.CreateChild(side == 0 ? "FrameLeft" : "FrameRight", &panel);
    // Both posts start at the panel's middle, x 0; their sideways place depends on the width of
    // the collider handed to SlotFrame.
    edge.GetTransform().SetLocalPosition({0.f, t.PanelHeight * 0.5f, 0.f});
    // The post is centred at half the panel's height, so the extra height is split between top and
    // bottom: a panel 3 high with 0.2 extra gives a post from -0.1 to 3.1.
    edge.GetTransform().SetLocalScale(
        {t.FrameEdgeWidth, t.PanelHeight + t.FrameEdgeExtraHeight, t.PanelDepth + t.FrameEdgeExtraDepth});
    Draw(edge, look.Box, look.PanelFrame);
    edges[side] = &edge.GetTransform();
  }
  auto& frame = panel.Add<game::SlotFrame>();
  frame.SetWidthFrom(&widthFrom);
  frame.SetEdges(edges[0], edges[1]);
}

// The question picture, above the panels, on a board facing the runner.
void AddQuestionBoard(ObjectTemplate& tmpl, game::Quiz& quiz) {
  const StageLook& look = Look();
  const StageTuning& t = look.Tuning;
  // Measured from the panels' centre plane to the board's centre, on the far side from the runner:
  // depth 0.4 and gap 0.3 put it at z 0.5.
  const float boardZ = t.PanelDepth * 0.5f + t.BoardGap;
  SceneObject& board = tmpl.CreateChild("QuestionBoard");
  board.GetTransform().SetLocalPosition({0.f, t.QuestionPictureHeight, boardZ});
  // The margin is the total for both sides, so 0.2 leaves a border of 0.1 all round the picture.
  board.GetTransform().SetLocalScale(
      {t.QuestionPictureSize.x + t.BoardMargin, t.QuestionPictureSize.y + t.BoardMargin, t.BoardDepth});
  Draw(board, look.Box, look.Board);
  SceneObject& question = tmpl.CreateChild("QuestionSprite");
  // The offset moves the picture from the board's centre towards the runner. It must be more than
  // half of BoardDepth, or the picture ends up inside the board.
  question.GetTransform().SetLocalPosition({0.f, t.QuestionPictureHeight, boardZ - t.QuestionPictureOffset});
  quiz.SetQuestionSprite(&Sprite(question, t.QuestionPictureSize));
}

// The answer's picture on the runner's side of a panel.
engine::SpriteDrawer& AddAnswerPicture(ObjectTemplate& tmpl, SceneObject& panel) {
  const StageTuning& t = Look().Tuning;
  SceneObject& picture = tmpl.CreateChild("AnswerSprite", &panel);
  // Half the depth reaches the panel's face and the offset lifts the picture clear of it, so the
  // two surfaces do not fight for the same depth. Depth 0.4 and offset 0.01 give z -0.21.
  picture.GetTransform().SetLocalPosition({0.f, t.AnswerPictureHeight, -t.PanelDepth * 0.5f - t.AnswerPictureOffset});
  return Sprite(picture, t.AnswerPictureSize);
}

// Where a panel's particles play: the middle of its runner's side.
engine::Transform& AddParticlePoint(ObjectTemplate& tmpl, SceneObject& panel) {
  const PanelSize p = Panel();
  SceneObject& point = tmpl.CreateChild("ParticlePoint", &panel);
  point.GetTransform().SetLocalPosition({0.f, p.Height * 0.5f, -p.Depth * 0.5f});
  return point.GetTransform();
}

// The slab the breakable surface shatters: kinematic and still until the
// slab setter frees it.
engine::PhysicsBody& AddBreakableSlab(ObjectTemplate& tmpl, SceneObject& correct, game::CorrectWall& correctWall,
                                      const game::BreakableWallTuning& breakable) {
  const StageLook& look = Look();
  const PanelSize p = Panel();
  // The slab is a child of its own so that its scale stays off the panel object, whose posts and
  // picture would otherwise be stretched with it.
  SceneObject& slab = tmpl.CreateChild("BreakableSlab", &correct);
  slab.GetTransform().SetLocalPosition({0.f, p.Height * 0.5f, 0.f});
  slab.GetTransform().SetLocalScale({p.SlotWidth, p.Height, p.Depth});
  // Has to come first: the lines below use the slab's mesh holder, drawer, collider and body
  // without a null check and rely on this call having added them.
  auto& surface = game::BreakableSurface::AddSlab(slab);
  slab.Find<engine::MeshHolder>()->SetMesh(look.Box);
  slab.Find<engine::MeshDrawer>()->SetMaterial(look.PanelLeft);
  engine::MeshCollider& slabCollider = *surface.MeshCollider();
  // Drawing and collision take the box from separate fields of the look, so a different slab shape
  // has to be set in both places.
  slabCollider.SetMesh(look.BoxData);
  engine::PhysicsBody& slabBody = *surface.PhysicsBody();
  // While kinematic, the body is moved by neither gravity nor contacts, so the slab stays upright
  // in its panel.
  slabBody.SetIsKinematic(true);
  surface.SetCorrectWall(&correctWall);
  surface.ApplyTuning(breakable);
  correctWall.SetBrakableWallTransform(&slab.GetTransform());
  correctWall.SetBrakableCollider(&slabCollider);
  return slabBody;
}

// The correct panel; returns the slab's body (the slab setter frees it).
engine::PhysicsBody& AddCorrectPanel(ObjectTemplate& tmpl, game::Quiz& quiz, game::PlayerEvents& events,
                                     ObjectTemplate& breakFx, const game::BreakableWallTuning& breakable) {
  const StageLook& look = Look();
  const PanelSize p = Panel();
  SceneObject& correct = tmpl.CreateChild("CorrectWall");
  auto& correctWall = correct.Add<game::CorrectWall>();
  auto& correctAnswer = correct.Add<game::AnswerWall>();
  correctWall.SetPlayerEvents(&events);
  // This object is unscaled, so the box carries the real size and is raised by half its height to
  // stand on the floor. It must exist before AddSlotFrame, which takes the width from it.
  auto& correctBox = Box(correct, {p.SlotWidth, p.Height, p.Depth}, {0.f, p.Height * 0.5f, 0.f}, true);
  correctWall.SetCorrectWallCollider(&correctBox);
  AddSlotFrame(tmpl, correct, correctBox);
  engine::PhysicsBody& slabBody = AddBreakableSlab(tmpl, correct, correctWall, breakable);
  // Both panels get this pair in the same order, though they start differently: the slab wears the
  // second material, the incorrect body the first.
  correctWall.SetWallMaterials({look.PanelRight, look.PanelLeft});
  auto& correctSprite = AddAnswerPicture(tmpl, correct);
  // AnswerWall and CorrectWall both hold the one sprite, so they act on the same picture.
  correctAnswer.SetAnswerSprite(&correctSprite);
  correctWall.SetAnswerSprite(&correctSprite);
  correctWall.SetParticlePlayTransform(&AddParticlePoint(tmpl, correct));
  correctWall.SetWallBreakParticle(&breakFx);
  quiz.SetCorrectWall(&correct);
  return slabBody;
}

// The incorrect panel (cloned for further wrong answers).
void AddIncorrectPanel(ObjectTemplate& tmpl, game::Quiz& quiz, game::PlayerEvents& events, ObjectTemplate& hitFx) {
  const StageLook& look = Look();
  const PanelSize p = Panel();
  SceneObject& incorrect = tmpl.CreateChild("InCorrectWall");
  // One slot to the right of the correct panel, which stays at x 0. With slots 3 wide they cover
  // -1.5 to 1.5 and 1.5 to 4.5, edge to edge.
  incorrect.GetTransform().SetLocalPosition({p.SlotWidth, 0.f, 0.f});
  auto& incorrectAnswer = incorrect.Add<game::AnswerWall>();
  // Scale, collider and hit behaviour go on this child, while the posts, picture and particle
  // point hang on the unscaled parent and keep their own sizes.
  SceneObject& body = tmpl.CreateChild("Body", &incorrect);
  body.GetTransform().SetLocalPosition({0.f, p.Height * 0.5f, 0.f});
  body.GetTransform().SetLocalScale({p.SlotWidth, p.Height, p.Depth});
  Draw(body, look.Box, look.PanelRight);
  auto& incorrectWall = body.Add<game::InCorrectWall>();
  incorrectWall.SetPlayerEvents(&events);
  incorrectWall.SetWallTransform(&body.GetTransform());
  // A unit box, because the body's scale already brings it to the slot's size; giving it the real
  // size would apply that size twice.
  auto& incorrectBox = Box(body, glm::vec3(1.f), glm::vec3(0.f), true);
  incorrectWall.SetIncorrectCollider(&incorrectBox);
  AddSlotFrame(tmpl, incorrect, incorrectBox);
  incorrectWall.SetWallMaterials({look.PanelRight, look.PanelLeft});
  incorrectWall.SetWallHitParticle(&hitFx);
  incorrectAnswer.SetAnswerSprite(&AddAnswerPicture(tmpl, incorrect));
  incorrectWall.SetParticlePlayTransform(&AddParticlePoint(tmpl, incorrect));
  quiz.SetInCorrectWall(&incorrect);
}

// The answer-decision trigger in front of the panels (SetQuiz widens it to the
// corridor) and, ahead of it, the setter that frees the slab's body as the
// runner approaches.
void AddApproachTriggers(ObjectTemplate& tmpl, game::Quiz& quiz, game::PlayerEvents& events,
                         engine::PhysicsBody& slabBody) {
  const StageTuning& t = Look().Tuning;
  const float W = t.FloorsWidth;
  SceneObject& decision = tmpl.CreateChild("AnswerDecision");
  decision.GetTransform().SetLocalPosition({0.f, 0.f, -t.DecisionOffset});
  // Starts at half the corridor's width, 4.5 for a floor 9 wide, and is raised by half its height
  // so that it rests on the floor.
  quiz.SetAnswerDecisionCollider(
      &Box(decision, {W * 0.5f, t.DecisionHeight, t.DecisionDepth}, {0.f, t.DecisionHeight * 0.5f, 0.f}, true));
  decision.Add<game::AnswerDecisionCollider>().SetPlayerEvents(&events);

  SceneObject& setter = tmpl.CreateChild("WallSetter");
  // SetterOffset has to be larger than DecisionOffset for the runner to reach this trigger first.
  setter.GetTransform().SetLocalPosition({0.f, 0.f, -t.SetterOffset});
  Box(setter, {W, t.DecisionHeight, t.SetterDepth}, {0.f, t.DecisionHeight * 0.5f, 0.f}, true);
  // This is the body AddBreakableSlab made kinematic, so the trigger and the slab must belong to
  // the same gate.
  setter.Add<game::BrakableWallSetter>().SetWallRigidbody(&slabBody);
}

}  // namespace

ObjectTemplate& WallParticleTemplate(engine::Engine& e, const std::string& name,
                                     const engine::ParticleEffectTemplate& look) {
  ObjectTemplate& tmpl = Template(e, name);
  // The effect and its drawer go on the root, so a copy of the template is a complete effect
  // without child objects.
  tmpl.Root().Add<engine::ParticleEffect>().SetTemplate(look);
  tmpl.Root().Add<engine::ParticleDrawer>();
  return tmpl;
}

void BuildGateTemplate(engine::Engine& e, ObjectTemplate& breakFx, ObjectTemplate& hitFx,
                       const game::BreakableWallTuning& breakable) {
  // The panels and the decision trigger share this one event asset, which must be registered
  // before the gate is built.
  auto& events = e.SharedAssets().Get<game::PlayerEvents>("PlayerEvents");
  ObjectTemplate& tmpl = Template(e, "QuizGate");
  auto& quiz = tmpl.Root().Add<game::Quiz>();
  AddQuestionBoard(tmpl, quiz);
  AddDividerPosts(tmpl, quiz);
  // Must come before AddApproachTriggers, which needs the slab body returned here.
  engine::PhysicsBody& slabBody = AddCorrectPanel(tmpl, quiz, events, breakFx, breakable);
  AddIncorrectPanel(tmpl, quiz, events, hitFx);
  AddApproachTriggers(tmpl, quiz, events, slabBody);
}

}  // namespace app
