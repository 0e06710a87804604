/*
 * Checks and loads the table of states an Animator plays. Load reads the controller JSON, loads
 * the clip of each state and fills in absent settings, then hands the result to the constructor.
 * The constructor holds the checks, so a table built in code passes the same ones. An index from
 * FindState stays valid for the table's lifetime, because nothing here changes the list after
 * construction.
 */
#include "engine/animation/AnimationStateTable.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/FileText.h"
#include "engine/resources/ContentReader.h"

namespace engine {

AnimationStateTable::AnimationStateTable(std::vector<AnimationState> states, std::string defaultState)
    : m_States(std::move(states)), m_DefaultState(std::move(defaultState)) {
  for (size_t i = 0; i < m_States.size(); ++i) {
    // Animator dereferences Clip without testing it, so a null clip has to stop here.
    if (!m_States[i].Clip) throw std::runtime_error("Animator state \"" + m_States[i].Name + "\" has no clip");
    for (size_t k = 0; k < i; ++k)
      if (m_States[k].Name == m_States[i].Name)
        throw std::runtime_error("Animator state \"" + m_States[i].Name + "\" is defined twice");
  }
  // An empty default is allowed: OnStart then enters no state.
  if (!m_DefaultState.empty() && FindState(m_DefaultState) < 0)
    throw std::runtime_error("Animator default state \"" + m_DefaultState + "\" is not defined");
}

int32_t AnimationStateTable::FindState(const std::string& name) const {
  for (size_t i = 0; i < m_States.size(); ++i)
    if (m_States[i].Name == name) return static_cast<int32_t>(i);
  return -1;
}

std::shared_ptr<const AnimationStateTable> AnimationStateTable::Load(const std::string& path) {
  const FileText::Result file = FileText::Read(path, ContentFile::MAX_FILE_BYTES);
  if (!file.Text) throw std::runtime_error("Cannot read animator controller: " + file.Error);
  // Clips are found from the controller's own folder: "chars/hero.json" with clip "Idle.json"
  // opens "chars/Idle.json".
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  const ContentFile content(path, *file.Text);
  const ContentNode j = content.Root().AsObject();
  std::vector<AnimationState> states;
  for (const ContentNode& js : j.List("states", 64)) {
    AnimationState s;
    s.Name = js.Text("name", 256);
    s.Clip = AnimationClip::Load((folder / js.Text("clip", 1024)).string());
    s.Loop = js.Has("loop") ? js.Flag("loop") : true;
    s.Speed = js.Has("speed") ? js.Number("speed", 0.f, 100.f) : 1.f;
    states.push_back(std::move(s));
  }
  return std::make_shared<const AnimationStateTable>(std::move(states),
                                                     j.Has("default") ? j.Text("default", 256) : std::string());
}

}  // namespace engine
