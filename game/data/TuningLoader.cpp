#include "game/data/TuningLoader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/resources/Resources.h"
#include "game/data/DataTableParser.h"
#include "game/data/GameProgressData.h"
#include "game/data/StageData.h"

namespace game {
namespace {

[[noreturn]] void Fail(const std::string& table, const std::string& key, const std::string& what) {
  throw std::runtime_error("Tuning table \"" + table + "\": " + what + " \"" + key + "\"");
}

const nlohmann::json& Key(const nlohmann::json& object, const std::string& table, const std::string& key) {
  if (!object.is_object()) Fail(table, key, "expected an object holding key");
  const auto it = object.find(key);
  if (it == object.end()) Fail(table, key, "missing key");
  return *it;
}

template <class T>
T Value(const nlohmann::json& object, const std::string& table, const std::string& key) {
  const nlohmann::json& v = Key(object, table, key);
  try {
    return v.get<T>();
  } catch (const nlohmann::json::exception&) {
    Fail(table, key, "wrong type of value for key");
  }
}

// Only a JSON integer inside the 32-bit range: no booleans, fractions or wrapping.
int32_t Integer(const nlohmann::json& object, const std::string& table, const std::string& key) {
  const nlohmann::json& v = Key(object, table, key);
  try {
    int32_t value = 0;
    table::Read(v, value);
    return value;
  } catch (const TableFieldError& e) {
    Fail(table, key, e.Reason() + " for key");
  }
}

float Number(const nlohmann::json& object, const std::string& table, const std::string& key) {
  const nlohmann::json& v = Key(object, table, key);
  if (!v.is_number()) Fail(table, key, "expected a number for key");
  const double d = v.get<double>();
  if (!(std::fabs(d) <= double(std::numeric_limits<float>::max())))
    Fail(table, key, "number " + table::Quote(v) + " beyond the float range for key");
  return float(d);
}

const nlohmann::json& Array(const nlohmann::json& object, const std::string& table, const std::string& key) {
  const nlohmann::json& v = Key(object, table, key);
  if (!v.is_array()) Fail(table, key, "expected an array for key");
  return v;
}

engine::Ref<engine::ObjectTemplate> Template(const engine::Assets& templates, const std::string& name,
                                             const std::string& table, const std::string& key) {
  engine::ObjectTemplate* tmpl = templates.Find<engine::ObjectTemplate>(name);
  if (!tmpl) Fail(table, key, "unknown object template \"" + name + "\" in key");
  return engine::Ref<engine::ObjectTemplate>(tmpl);
}

}  // namespace

void TuningLoader::LoadPlayerData(const nlohmann::json& json, PlayerData& asset) {
  const std::string t = PlayerData::ASSET_NAME;
  asset.SetForwardMoveSpeed(Number(json, t, "m_ForwardMoveSpeed"));
  asset.SetIsCorrectAcceleration(Value<bool>(json, t, "m_IsCorrectAcceleration"));
  asset.SetCorrectAccelerationRate(Number(json, t, "m_CorrectAccelerationRate"));
  asset.SetSideMoveSpeed(Number(json, t, "m_SideMoveSpeed"));
  asset.SetAcceleration(Number(json, t, "m_Acceleration"));
  asset.SetRotateSpeed(Number(json, t, "m_RotateSpeed"));
  asset.SetIncorrectImpulsePower(Number(json, t, "m_IncorrectImpulsePower"));
  asset.OnAfterLoad();
}

void TuningLoader::LoadModelData(const nlohmann::json& json, ModelData& asset, const engine::Assets& templates) {
  const std::string t = ModelData::ASSET_NAME;
  std::vector<CharacterModel> models;
  for (const auto& entry : Array(json, t, "m_CharacterModels")) {
    CharacterModel model;
    model.SetModel(Template(templates, Value<std::string>(entry, t, "m_Model"), t, "m_Model"));
    model.SetSkeleton(Value<std::string>(entry, t, "m_Avatar"));
    model.SetDeleteItems(Value<std::vector<std::string>>(entry, t, "m_DeleteItems"));
    model.SetMaterials(Value<std::vector<std::string>>(entry, t, "m_Materials"));
    models.push_back(std::move(model));
  }
  asset.SetCharacterModels(std::move(models));
  asset.SetCurrentSkinIndex(Integer(json, t, "m_CurrentSkinIndex"));
  asset.SetCurrentColorIndex(Integer(json, t, "m_CurrentColorIndex"));
  asset.OnAfterLoad();
}

void TuningLoader::LoadSoundTable(const nlohmann::json& json, SoundTable& asset) {
  const std::string t = SoundTable::ASSET_NAME;
  std::vector<SoundParam> params;
  for (const auto& entry : Array(json, t, "m_SoundParamList")) {
    SoundParam param;
    const nlohmann::json& type = Key(entry, t, "m_SoundType");
    std::optional<SoundType> parsed;
    if (type.is_string()) parsed = ParseSoundType(type.get<std::string>());
    if (type.is_number_integer() && type.get<int64_t>() >= 0 && type.get<int64_t>() < SOUND_TYPE_COUNT)
      parsed = SoundType(type.get<int32_t>());
    if (!parsed) Fail(t, "m_SoundType", "unknown sound type in key");
    param.SetSoundType(*parsed);
    param.SetAudioClip(Value<std::string>(entry, t, "m_AudioClip"));
    params.push_back(std::move(param));
  }
  asset.SetSoundParamList(std::move(params));
  asset.OnAfterLoad();
}

void TuningLoader::LoadDiamondPatternData(const nlohmann::json& json, DiamondPatternData& asset,
                                          const engine::Assets& templates) {
  const std::string t = DiamondPatternData::ASSET_NAME;
  std::vector<DiamondSpawnPattern> patterns;
  for (const auto& entry : Array(json, t, "m_DiamondSpawnPatternList")) {
    DiamondSpawnPattern pattern;
    std::vector<engine::Ref<engine::ObjectTemplate>> list;
    for (const auto& name : Array(entry, t, "m_DiamondTemplateList")) {
      if (!name.is_string()) Fail(t, "m_DiamondTemplateList", "expected template names in key");
      list.push_back(Template(templates, name.get<std::string>(), t, "m_DiamondTemplateList"));
    }
    pattern.SetDiamondTemplateList(std::move(list));
    pattern.SetSpawnAmount(Integer(entry, t, "m_SpawnAmount"));
    patterns.push_back(std::move(pattern));
  }
  asset.SetDiamondSpawnPatternList(std::move(patterns));
  asset.OnAfterLoad();
}

nlohmann::json TuningLoader::ParseTable(const std::string& table, const std::string& text) {
  std::string error;
  auto json = DataTableParser::ParseText(text, error);
  if (!json) throw std::runtime_error("Tuning table \"" + table + "\": " + error);
  return std::move(*json);
}

nlohmann::json TuningLoader::ReadTable(const std::string& table) {
  const std::string path = "Tuning/" + table;
  auto request = engine::Resources::ReadTextAsync(path);
  const std::string* text = request->Text();
  if (!text) throw std::runtime_error("Tuning table \"" + table + "\": resource \"" + path + "\": " + request->Error());
  return ParseTable(table, *text);
}

namespace {
template <class T>
T& Ensure(engine::Assets& assets, const char* name) {
  if (T* t = assets.Find<T>(name)) return *t;
  return assets.Add<T>(name);
}
}  // namespace

void TuningLoader::LoadAll(engine::Assets& assets) {
  LoadPlayerData(ReadTable(PlayerData::ASSET_NAME), Ensure<PlayerData>(assets, PlayerData::ASSET_NAME));
  LoadModelData(ReadTable(ModelData::ASSET_NAME), Ensure<ModelData>(assets, ModelData::ASSET_NAME), assets);
  LoadSoundTable(ReadTable(SoundTable::ASSET_NAME), Ensure<SoundTable>(assets, SoundTable::ASSET_NAME));
  LoadDiamondPatternData(ReadTable(DiamondPatternData::ASSET_NAME),
                         Ensure<DiamondPatternData>(assets, DiamondPatternData::ASSET_NAME), assets);
  Ensure<GameProgressData>(assets, GameProgressData::ASSET_NAME);
  Ensure<StageData>(assets, StageData::ASSET_NAME).OnAfterLoad();
}

}  // namespace game
