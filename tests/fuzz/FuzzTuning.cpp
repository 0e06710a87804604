// The tuning tables: any bytes are parsed as a tuning table and loaded into
// each of the four tuning assets, against the template names the game
// registers (the shipped diamond groups), and read as the diamond group
// table; a fault may only be the loader's error.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/ObjectTemplate.h"
#include "game/data/DiamondGroupTable.h"
#include "game/data/TuningLoader.h"

namespace {
const engine::Assets& Templates() {
  static const engine::Assets templates = [] {
    engine::Assets t;
    const auto groups = engine::ContentFile::FromFolder(QR_CONTENT_DIR, "Tuning/DiamondGroups.json");
    for (const game::DiamondGroupShape& group : game::DiamondGroupTable::Read(groups.Root()).Groups)
      t.Add<engine::ObjectTemplate>(group.Name, group.Name);
    return t;
  }();
  return templates;
}

template <class Load>
void Try(Load load) {
  try {
    load();
  } catch (const engine::ContentError&) {   // the reader's errors
  } catch (const std::invalid_argument&) {  // a key listed twice, found by an after-load step
  }
}
}  // namespace

// Each loader runs in the game's mode (the first problem throws) and in the
// checker's (every problem collected, the reading goes on past it).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::SilenceLog();
  const std::string text = fuzzsupport::Text(data, size);
  for (engine::ContentMode mode : {engine::ContentMode::FirstProblemThrows, engine::ContentMode::CollectAll}) {
    std::optional<engine::ContentFile> parsed;
    try {
      parsed.emplace("fuzz.json", text, mode);
    } catch (const engine::ContentError&) {
      continue;
    }
    const engine::ContentNode json = parsed->Root();
    Try([&] {
      game::PlayerData asset;
      game::TuningLoader::LoadPlayerData(json, asset);
    });
    Try([&] {
      game::ModelData asset;
      game::TuningLoader::LoadModelData(json, asset, Templates());
    });
    Try([&] {
      game::SoundTable asset;
      game::TuningLoader::LoadSoundTable(json, asset);
    });
    Try([&] { game::DiamondGroupTable::Read(json); });
    Try([&] {
      game::DiamondPatternData asset;
      game::TuningLoader::LoadDiamondPatternData(json, asset, Templates());
    });
  }
  return 0;
}
