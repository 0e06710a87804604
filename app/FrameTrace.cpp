/*
 * Records the main camera's and the runner's pose as JSON, one line per frame. OpenFrameTrace
 * opens the stream and parks it in s_Opened; InstallFrameTrace then hands it to an engine system,
 * which writes to it after each late pass and closes it. A failed write ends the trace but not the
 * run, and its reason stays in s_WriteError, where FrameTraceError still finds it once the engine
 * has stopped.
 */
#include "app/FrameTrace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/OutputFile.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/player/Player.h"

namespace app {
namespace {

std::FILE* s_Opened = nullptr;  // opened, not yet handed to an engine
std::string s_WriteError;

nlohmann::ordered_json Vec(glm::vec3 v) { return {v.x, v.y, v.z}; }

nlohmann::ordered_json Pose(const engine::Transform& t) {
  nlohmann::ordered_json o;
  o["position"] = Vec(t.Position());
  o["forward"] = Vec(t.Forward());
  o["up"] = Vec(t.Up());
  return o;
}

class FrameTrace final : public engine::EngineSystem {
 public:
  explicit FrameTrace(std::FILE* file) : m_File(file) {}
  ~FrameTrace() override {
    if (m_File) std::fclose(m_File);
  }

  void AfterLatePass() override {
    if (!m_File) return;
    nlohmann::ordered_json line;
    line["frame"] = engine::Time::FrameNumber();
    line["time"] = engine::Time::GameTime();
    if (const engine::Camera* camera = engine::Camera::Main()) {
      const glm::vec2 size = engine::Input::ScreenSize();
      // A screen of zero height gets aspect 1 instead of a division by zero; 1280 by 720 gives
      // about 1.78.
      const float aspect = size.y > 0.f ? size.x / size.y : 1.f;
      nlohmann::ordered_json c = Pose(camera->GetTransform());
      c["fov_y"] = camera->FieldOfViewFor(aspect);
      c["aspect"] = aspect;
      line["camera"] = c;
    }
    if (const game::Player* runner = game::Player::Instance()) {
      if (const engine::SceneObject* model = runner->CurrentModel())
        line["runner"] = Pose(model->GetTransform());
      else if (const engine::Transform* root = runner->Transform())
        line["runner"] = Pose(*root);
    }
    const std::string text = line.dump() + "\n";
    // Flushing here makes a full disk show up in this frame, not at a later write or at the close.
    if (std::fwrite(text.data(), 1, text.size(), m_File) != text.size() || std::fflush(m_File) != 0) {
      // The reason is copied first, because logging and fclose may change errno.
      s_WriteError = std::strerror(errno);
      engine::Log::Warning("Frame trace: write failed (" + s_WriteError + "); the trace is closed");
      std::fclose(m_File);
      // Null makes later frames return at once and keeps the destructor from closing the stream
      // twice.
      m_File = nullptr;
    }
  }

 private:
  std::FILE* m_File;
};

}  // namespace

bool OpenFrameTrace(const std::string& path, std::string& error, engine::OutputFile::Fault* fault) {
  // A stream opened earlier but never installed still belongs to this file, so it is closed before
  // being replaced.
  if (s_Opened) std::fclose(s_Opened);
  s_WriteError.clear();
  // A name the user gave: a terminal or /dev/null will do, a FIFO is refused
  // instead of waiting for a reader.
  engine::OutputFile::Rules rules;
  rules.AllowTerminal = true;
  engine::OutputFile::Opened outcome;
  s_Opened = engine::OutputFile::OpenStream(path, rules, outcome);
  if (fault) *fault = outcome.Problem;
  if (!s_Opened) {
    error = outcome.Error;
    return false;
  }
  return true;
}

const std::string& FrameTraceError() { return s_WriteError; }

void InstallFrameTrace(engine::Engine& engine) {
  if (!s_Opened) return;
  engine.AddSystem<FrameTrace>(s_Opened);
  // The system owns the stream now; a second install adds nothing.
  s_Opened = nullptr;
}

}  // namespace app
