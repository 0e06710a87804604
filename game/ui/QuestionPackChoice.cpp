/*
 * Steps through the shipped questions and the installed packs and keeps the choice in a small JSON
 * file between launches. What plays is QuestionPack's current pack, shared by the whole program;
 * null there, and an empty name in the file and the label, both mean the shipped questions. The
 * component itself holds only the list of files, read once in OnStart. A click stores the choice,
 * sets the current pack and then requests the scene again.
 */
#include "game/ui/QuestionPackChoice.h"

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/ApplicationPaths.h"
#include "engine/resources/AtomicFile.h"
#include "game/data/InterfaceWords.h"
#include "game/data/QuestionPack.h"
#include "game/frame/Callback.h"

namespace game {
namespace {

std::string ChoicePath() { return engine::ApplicationPaths::PersistentDir() + "/" + QuestionPackChoice::CHOICE_FILE; }

std::string Stem(const std::string& file) { return std::filesystem::path(file).stem().string(); }

// The pack of file, or null (its problems logged) when it is refused.
std::shared_ptr<QuestionPack> Load(const std::string& file) {
  std::vector<QuestionPack::Problem> problems;
  // ReadFile reports through problems beside its result. A single problem refuses the whole pack,
  // and only the first is logged in detail.
  auto pack = std::make_shared<QuestionPack>(QuestionPack::ReadFile(file, problems));
  if (problems.empty()) return pack;
  const auto& first = problems.front();
  engine::Log::Warning("Question pack " + file + " is refused (" + std::to_string(problems.size()) +
                       " problem(s); line " + std::to_string(first.Line) + ": " + first.Reason + ")");
  return nullptr;
}

}  // namespace

std::string QuestionPackChoice::LabelFor(const std::string& packName) {
  return packName.empty() ? InterfaceWords::Get("pack_all", "QUESTIONS: ALL")
                          : InterfaceWords::Get("pack_prefix", "PACK: ") + packName;
}

void QuestionPackChoice::ApplyRemembered() {
  if (QuestionPack::Current()) return;
  const engine::FileText::Result file = engine::AtomicFile::Read(ChoicePath(), 64 * 1024);
  if (!file.Text) return;
  // The last argument turns parse exceptions off: broken text gives a discarded value, which is
  // not an object and so fails the next test.
  const nlohmann::json j = nlohmann::json::parse(*file.Text, nullptr, false);
  // The order matters: looking up a missing key with operator[] on a const json is undefined, so
  // contains must come first.
  if (!j.is_object() || !j.contains("pack") || !j["pack"].is_string()) {
    engine::Log::Warning(ChoicePath() + ": not a pack choice; the shipped questions play");
    return;
  }
  const std::string name = j["pack"].get<std::string>();
  if (name.empty()) return;
  // The remembered value is a pack's Name(), compared here with file stems, so the two must agree
  // for a pack to be found again.
  for (const std::string& installed : QuestionPack::InstalledFiles())
    if (Stem(installed) == name) {
      // A refused pack ends the search too; Load has already logged why.
      if (auto pack = Load(installed)) QuestionPack::SetCurrent(std::move(pack));
      return;
    }
  engine::Log::Warning("The chosen question pack \"" + name + "\" is no longer installed; the shipped questions play");
}

void QuestionPackChoice::OnStart() {
  m_Files = QuestionPack::InstalledFiles();
  const auto current = QuestionPack::Current();
  if (engine::Text* label = m_Label.Get()) label->SetText(LabelFor(current ? current->Name() : std::string()));
  if (m_Files.empty()) {
    Owner().SetSwitchedOn(false);
    return;
  }
  if (ButtonController* b = m_Button.Get()) b->OnPointerClickAction += Action::Bind(this, &QuestionPackChoice::OnClick);
}

void QuestionPackChoice::OnDestroyed() {
  if (ButtonController* b = m_Button.Get()) b->OnPointerClickAction -= Action::Bind(this, &QuestionPackChoice::OnClick);
}

void QuestionPackChoice::OnClick() {
  engine::SceneManager& scenes = engine::Scenes();
  if (scenes.HasPendingLoads()) return;
  // The choices in order: the shipped questions, then each installed pack.
  const auto current = QuestionPack::Current();
  // Position 0 stands for the shipped questions and i + 1 for m_Files[i]. A current pack that is
  // not in the list also counts as 0.
  size_t at = 0;
  for (size_t i = 0; i < m_Files.size(); ++i)
    if (current && Stem(m_Files[i]) == current->Name()) at = i + 1;
  std::shared_ptr<QuestionPack> chosen;
  size_t next = at;
  // With three packs and the last one playing, (3 + 1) % 4 gives 0, the shipped questions. From 0
  // with the first pack refused, the walk goes on to 2. If every pack is refused it comes back to
  // 0, so it ends within size + 1 steps.
  for (size_t step = 0; step < m_Files.size() + 1; ++step) {
    next = (next + 1) % (m_Files.size() + 1);
    if (next == 0) break;  // the shipped questions
    if ((chosen = Load(m_Files[next - 1]))) break;
  }
  // Taken before chosen is moved into SetCurrent, which leaves the pointer empty.
  const std::string name = chosen ? chosen->Name() : std::string();
  std::string error;
  // A failed write only warns; the choice still plays now.
  if (!engine::AtomicFile::Write(ChoicePath(), nlohmann::json{{"pack", name}}.dump(), error))
    engine::Log::Warning("The question pack choice is not remembered: " + error);
  QuestionPack::SetCurrent(std::move(chosen));
  if (engine::Text* label = m_Label.Get()) label->SetText(LabelFor(name));
  scenes.RequestLoad(scenes.ActiveSceneName(), engine::LoadMode::Single);
}

}  // namespace game
