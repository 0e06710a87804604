#include "app/scenes/BuildingContent.h"

#include <memory>

#include "app/scenes/Authoring.h"
#include "app/scenes/StageLook.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/Primitives.h"

namespace app {
namespace {

using engine::ObjectTemplate;
using engine::SceneObject;

constexpr glm::vec3 UP(0.f, 1.f, 0.f);

// One flat face (centre c, outward normal n, up; half-sizes along right = n x
// up and along up), wound to be seen from outside.
void AddFace(engine::MeshData& m, glm::vec3 c, glm::vec3 n, glm::vec3 up, glm::vec2 half) {
  const glm::vec3 right = glm::cross(n, up);
  const auto first = uint32_t(m.Positions.size());
  for (const glm::vec2 k : {glm::vec2(-1.f, -1.f), glm::vec2(1.f, -1.f), glm::vec2(1.f, 1.f), glm::vec2(-1.f, 1.f)}) {
    m.Positions.push_back(c + right * (k.x * half.x) + up * (k.y * half.y));
    m.Normals.push_back(n);
    m.Uvs.emplace_back(k.x * 0.5f + 0.5f, 0.5f - k.y * 0.5f);
  }
  m.Indices.insert(m.Indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// The body is the root's own mesh, sized by its mesh (the root's scale stays
// free for the generator's factor); the front a quad of its own.
void AddBody(ObjectTemplate& tmpl, const BuildingShape& b, const std::shared_ptr<engine::Mesh>& front) {
  const StageLook& look = Look();
  SceneObject& root = tmpl.Root();
  root.GetTransform().SetLocalScale(glm::vec3(1.f));
  const glm::vec3 h = b.Size * 0.5f, mid(0.f, h.y, 0.f);
  engine::MeshData body;
  AddFace(body, mid + glm::vec3(-h.x, 0.f, 0.f), {-1.f, 0.f, 0.f}, UP, {h.z, h.y});
  AddFace(body, mid + glm::vec3(h.x, 0.f, 0.f), {1.f, 0.f, 0.f}, UP, {h.z, h.y});
  AddFace(body, mid + glm::vec3(0.f, 0.f, h.z), {0.f, 0.f, 1.f}, UP, {h.x, h.y});
  AddFace(body, mid + glm::vec3(0.f, h.y, 0.f), UP, {0.f, 0.f, 1.f}, {h.x, h.z});
  Draw(root, std::make_shared<engine::Mesh>(std::move(body), b.Name), look.BuildingMaterial);
  SceneObject& face = tmpl.CreateChild("Front");
  face.GetTransform().SetLocalPosition(mid + glm::vec3(0.f, 0.f, -h.z));
  face.GetTransform().SetLocalScale({b.Size.x, b.Size.y, 1.f});
  Draw(face, front, look.BuildingMaterial).SetReceivesShadows(false);
  if (b.HasTop) {
    SceneObject& top = tmpl.CreateChild("Top");
    top.GetTransform().SetLocalPosition({0.f, b.Size.y + b.Top.y * 0.5f, 0.f});
    top.GetTransform().SetLocalScale(b.Top);
    Draw(top, look.Box, look.BuildingMaterial);
  }
}

// The windows are a mesh for the long sides and one for the front (one object
// to copy and draw each, not one per window; the generator may cut the
// front's), each window a pane (two triangles) a little in front of its face.
void AddWindows(ObjectTemplate& tmpl, const BuildingShape& b) {
  const StageLook& look = Look();
  constexpr float OUT = 0.02f;  // off the face, so that the pane draws over it
  const glm::vec3 h = b.Size * 0.5f;
  const float rowH = b.Size.y / float(b.Rows + 1), winH = rowH * look.Tuning.WindowHeightShare;
  engine::MeshData windows, frontWindows;
  for (int32_t r = 0; r < b.Rows; ++r) {
    const float y = rowH * float(r + 1);
    for (int32_t c = 0; c < b.Columns; ++c) {
      const float u = (float(c) + 0.5f) / float(b.Columns) - 0.5f;
      for (float side : {-1.f, 1.f})
        AddFace(windows, {side * (h.x + OUT), y, u * b.Size.z}, {side, 0.f, 0.f}, UP,
                {b.Size.z / float(b.Columns) * look.Tuning.WindowWidthShare, winH * 0.5f});
      AddFace(frontWindows, {u * b.Size.x, y, -(h.z + OUT)}, {0.f, 0.f, -1.f}, UP,
              {b.Size.x / float(b.Columns) * look.Tuning.WindowWidthShare, winH * 0.5f});
    }
  }
  if (windows.Positions.empty()) return;
  SceneObject& w = tmpl.CreateChild("Windows");
  Draw(w, std::make_shared<engine::Mesh>(std::move(windows), b.Name + "Windows"), look.Window)
      .SetReceivesShadows(false);
  SceneObject& f = tmpl.CreateChild("FrontWindows");
  Draw(f, std::make_shared<engine::Mesh>(std::move(frontWindows), b.Name + "FrontWindows"), look.Window)
      .SetReceivesShadows(false);
}

}  // namespace

void BuildBuildingTemplates(engine::Engine& e) {
  const auto front = std::make_shared<engine::Mesh>(engine::Primitives::Quad(1.f, 1.f), "BuildingFront");
  for (const BuildingShape& b : Look().Tuning.Buildings) {
    ObjectTemplate& tmpl = Template(e, b.Name);
    AddBody(tmpl, b, front);
    AddWindows(tmpl, b);
  }
}

}  // namespace app
