/*
 * Shows the lines kept by ContentErrorLog while a scene loads and stays hidden once the load has
 * completed. OnCreate marks where this scene's lines begin, ShownLines picks the start-up lines
 * and those from the mark on, and OnFrame rebuilds the text when their number changes.
 */
#include "game/ui/LoadErrorPanel.h"

#include <algorithm>

#include "game/data/InterfaceWords.h"
#include "game/ui/ContentErrorLog.h"

namespace game {

void LoadErrorPanel::OnCreate() {
  // Created with the scene, before any loader of it starts reading.
  ContentErrorLog::EndStartUp();
  m_FirstSceneLine = ContentErrorLog::Lines().size();
}

void LoadErrorPanel::OnStart() {
  if (engine::SceneObject* p = m_Panel.Get()) p->SetSwitchedOn(false);
  if (SceneEvents* e = m_SceneEvents.Get()) e->OnLoadCompleted += Action::Bind(this, &LoadErrorPanel::OnLoadCompleted);
  // Lines that are already there appear at once instead of at the next frame call.
  OnFrame();
}

void LoadErrorPanel::OnDestroyed() {
  if (SceneEvents* e = m_SceneEvents.Get()) e->OnLoadCompleted -= Action::Bind(this, &LoadErrorPanel::OnLoadCompleted);
}

void LoadErrorPanel::OnLoadCompleted() {
  m_IsLoadCompleted = true;
  if (engine::SceneObject* p = m_Panel.Get()) p->SetSwitchedOn(false);
}

std::vector<std::string> LoadErrorPanel::ShownLines() const {
  std::vector<std::string> out;
  if (m_IsLoadCompleted) return out;
  const auto& lines = ContentErrorLog::Lines();
  const size_t startUp = std::min(ContentErrorLog::StartUpCount(), lines.size());
  for (size_t i = 0; i < startUp; ++i) out.push_back(lines[i]);
  for (size_t i = std::max(m_FirstSceneLine, startUp); i < lines.size(); ++i) out.push_back(lines[i]);
  return out;
}

void LoadErrorPanel::OnFrame() {
  if (m_IsLoadCompleted) return;
  const std::vector<std::string> lines = ShownLines();
  if (lines.size() == m_ShownCount) return;
  m_ShownCount = lines.size();
  std::string message;
  for (size_t i = 0; i < lines.size() && i < MAX_SHOWN; ++i) message += (i ? "\n\n" : "") + lines[i];
  // Lines beyond the limit are given only as a number: two more than MAX_SHOWN fill in a count of
  // 2.
  if (lines.size() > MAX_SHOWN)
    message += "\n\n" + InterfaceWords::Fill(m_MoreWord, {{"count", std::to_string(lines.size() - MAX_SHOWN)}});
  if (engine::Text* t = m_MessageText.Get()) t->SetText(message);
  if (engine::SceneObject* p = m_Panel.Get()) p->SetSwitchedOn(!lines.empty());
}

}  // namespace game
