/*
 * Fills the shared tuning assets from their JSON tables. LoadAll reads one table after another and
 * hands its root node to the matching loader, which reads the fields with their bounds, passes
 * them to the asset's setters and ends with OnAfterLoad. A fault may be collected instead of
 * thrown, so the loaders are written to carry on after Fail returns. The sound and diamond loaders
 * build their list first and leave the asset untouched when their own checks find a fault.
 */
#include "game/data/TuningLoader.h"

#include <optional>
#include <set>

#include "game/data/ContentLimits.h"
#include "game/data/GameProgressData.h"
#include "game/data/StageData.h"

namespace game {
namespace {

// Looks the name up among the shared assets. Only a name that is present and a text is reported as
// unknown here, so a missing or wrongly typed one does not get this second, misleading problem.
// When Fail returns, the result is a reference to no template.
engine::Ref<engine::ObjectTemplate> Template(const engine::Assets& templates, const engine::ContentNode& name) {
  const std::string text = name.AsText();
  engine::ObjectTemplate* tmpl = templates.Find<engine::ObjectTemplate>(text);
  if (!tmpl && !name.IsEmpty() && name.IsText()) name.Fail("", "unknown object template \"" + text + "\"");
  return engine::Ref<engine::ObjectTemplate>(tmpl);
}

// maxLength bounds the number of texts in the list, not the length of each text.
std::vector<std::string> Texts(const engine::ContentNode& list, size_t maxLength) {
  std::vector<std::string> out;
  for (const engine::ContentNode& e : list.AsList(maxLength)) out.push_back(e.AsText());
  return out;
}

}  // namespace

// Each value goes straight into the asset as it is read, and OnAfterLoad comes last so that it
// sees all seven new values.
void TuningLoader::LoadPlayerData(const engine::ContentNode& json, PlayerData& asset) {
  using limits::MAX_SPEED;
  asset.SetForwardMoveSpeed(json.Positive("m_ForwardMoveSpeed", MAX_SPEED));
  asset.SetIsCorrectAcceleration(json.Flag("m_IsCorrectAcceleration"));
  asset.SetCorrectAccelerationRate(json.Number("m_CorrectAccelerationRate", 0.f, 100.f));
  asset.SetSideMoveSpeed(json.Positive("m_SideMoveSpeed", MAX_SPEED));
  asset.SetAcceleration(json.Positive("m_Acceleration", MAX_SPEED));
  asset.SetRotateSpeed(json.Positive("m_RotateSpeed", MAX_SPEED));
  asset.SetIncorrectImpulsePower(json.Number("m_IncorrectImpulsePower", 0.f, MAX_SPEED));
  asset.OnAfterLoad();
}

void TuningLoader::LoadModelData(const engine::ContentNode& json, ModelData& asset, const engine::Assets& templates) {
  std::vector<CharacterModel> models;
  for (const engine::ContentNode& entry : json.List("m_CharacterModels", limits::MAX_SKINS, 1)) {
    CharacterModel model;
    model.SetModel(Template(templates, entry.Member("m_Model")));
    model.SetSkeleton(entry.Text("m_Avatar"));
    model.SetDeleteItems(Texts(entry.Member("m_DeleteItems"), limits::MAX_SKIN_MATERIALS));
    model.SetMaterials(Texts(entry.Member("m_Materials"), limits::MAX_SKIN_MATERIALS));
    models.push_back(std::move(model));
  }
  // Taken before the list is moved away below. Three models give 2; an empty list gives max(-1, 0)
  // = 0, which keeps the index range at 0 to 0. The cast comes before the subtraction because an
  // unsigned 0 - 1 would wrap.
  const int32_t last = std::max(int32_t(models.size()) - 1, 0);
  asset.SetCharacterModels(std::move(models));
  asset.SetCurrentSkinIndex(json.Integer("m_CurrentSkinIndex", 0, last));
  // Bounded by the largest material list allowed, not by the list of the chosen skin, so readers
  // must still compare it with that skin's materials.
  asset.SetCurrentColorIndex(json.Integer("m_CurrentColorIndex", 0, int32_t(limits::MAX_SKIN_MATERIALS) - 1));
  asset.OnAfterLoad();
}

void TuningLoader::LoadSoundTable(const engine::ContentNode& json, SoundTable& asset) {
  std::vector<SoundParam> params;
  std::set<SoundType> seen;  // the types filed: those of the first SOUND_TYPE_COUNT entries
  bool faulty = false;
  for (const engine::ContentNode& entry : json.List("m_SoundParamList", limits::MAX_SOUNDS)) {
    SoundParam param;
    const engine::ContentNode type = entry.Member("m_SoundType");
    // The type may be written as a name or as a number; it stays empty when it is neither, or when
    // the name is unknown.
    std::optional<SoundType> parsed;
    if (type.IsText()) parsed = ParseSoundType(type.AsText());
    if (type.IsNumber()) parsed = SoundType(type.AsInteger(0, SOUND_TYPE_COUNT - 1));
    if (!parsed && !type.IsEmpty()) type.Fail("", "unknown sound type " + engine::ContentFile::Quote(*type.Json()));
    faulty = faulty || !parsed;
    // params.size() is the index of the current entry, and testing it before the insert keeps
    // later entries out of seen altogether. With Correct, Clear, Correct the third insert finds
    // its type already there and the list becomes faulty.
    if (parsed && params.size() < size_t(SOUND_TYPE_COUNT) && !seen.insert(*parsed).second) {
      type.Fail("", "sound type " + std::string(SoundTypeName(*parsed)) + " is listed twice");
      faulty = true;
    }
    // Other only fills the place of an unreadable type, so that params still grows by one per
    // entry; the list is then faulty and is not stored.
    param.SetSoundType(parsed.value_or(SoundType::Other));
    param.SetAudioClip(entry.Text("m_AudioClip"));
    params.push_back(std::move(param));
  }
  // The sounds the game plays: a missing one would fail at its first use.
  if (json.Has("m_SoundParamList") && json.Member("m_SoundParamList").IsArray())
    for (SoundType played : {SoundType::Correct, SoundType::Incorrect, SoundType::Clear, SoundType::GetDiamond})
      if (!seen.count(played) && !faulty) {
        // Only the first missing sound is reported: without Clear and GetDiamond, just Clear is
        // named. A list that is already faulty gets no such report, since the bad entry may be the
        // very sound that is missing.
        json.Fail("m_SoundParamList", "no sound of type " + std::string(SoundTypeName(played)));
        faulty = true;
      }
  if (faulty) return;  // collected: the table stays as it was
  asset.SetSoundParamList(std::move(params));
  asset.OnAfterLoad();
}

void TuningLoader::LoadDiamondPatternData(const engine::ContentNode& json, DiamondPatternData& asset,
                                          const engine::Assets& templates) {
  std::vector<DiamondSpawnPattern> patterns;
  std::set<int32_t> amounts;
  bool twice = false;
  for (const engine::ContentNode& entry : json.List("m_DiamondSpawnPatternList", limits::MAX_DIAMOND_PATTERNS)) {
    DiamondSpawnPattern pattern;
    std::vector<engine::Ref<engine::ObjectTemplate>> list;
    for (const engine::ContentNode& name : entry.List("m_DiamondTemplateList", limits::MAX_DIAMOND_PATTERNS, 1))
      list.push_back(Template(templates, name));
    pattern.SetDiamondTemplateList(std::move(list));
    const int32_t amount = entry.Integer("m_SpawnAmount", 0, limits::MAX_DIAMONDS_PER_SECTION);
    // Amounts of 1 or more must be unique: 3, 5, 3 fails at the third entry. An amount of 0 is not
    // filed, so it may occur more than once.
    if (amount >= 1 && !amounts.insert(amount).second) {
      entry.Fail("m_SpawnAmount", "amount " + std::to_string(amount) + " is listed twice");
      twice = true;
    }
    pattern.SetSpawnAmount(amount);
    patterns.push_back(std::move(pattern));
  }
  if (twice) return;  // collected: the table stays as it was
  asset.SetDiamondSpawnPatternList(std::move(patterns));
  asset.OnAfterLoad();
}

engine::ContentFile TuningLoader::ReadTable(const std::string& table) {
  return engine::ContentFile::FromResource("Tuning/" + table);
}

// Each ContentFile is a temporary that lives until its statement ends, so its loader is done with
// the root node before the file goes. Tables are applied one by one: if a later one throws, the
// earlier assets already hold their new values.
void TuningLoader::LoadAll(engine::Assets& assets) {
  LoadPlayerData(ReadTable(PlayerData::ASSET_NAME).Root(), assets.FindOrAdd<PlayerData>(PlayerData::ASSET_NAME));
  LoadModelData(ReadTable(ModelData::ASSET_NAME).Root(), assets.FindOrAdd<ModelData>(ModelData::ASSET_NAME), assets);
  LoadSoundTable(ReadTable(SoundTable::ASSET_NAME).Root(), assets.FindOrAdd<SoundTable>(SoundTable::ASSET_NAME));
  LoadDiamondPatternData(ReadTable(DiamondPatternData::ASSET_NAME).Root(),
                         assets.FindOrAdd<DiamondPatternData>(DiamondPatternData::ASSET_NAME), assets);
  assets.FindOrAdd<GameProgressData>(GameProgressData::ASSET_NAME);
  // No table is read for StageData, yet its after-load step still has to run.
  assets.FindOrAdd<StageData>(StageData::ASSET_NAME).OnAfterLoad();
}

}  // namespace game
