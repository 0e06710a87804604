#include "game/data/ContentChecker.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/FileText.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/resources/ApplicationPaths.h"
#include "engine/resources/HtmlColor.h"
#include "engine/resources/PictureCatalogue.h"
#include "engine/resources/Resources.h"
#include "game/data/BackGroundColorData.h"
#include "game/data/DataTableParser.h"
#include "game/data/DiamondData.h"
#include "game/data/QuizQuestionData.h"
#include "game/data/QuizRangeData.h"
#include "game/data/SoundType.h"
#include "game/data/TuningLoader.h"
#include "game/data/TuningTemplates.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* RANGE_TABLE = "DataTable/QuizRangeTable";
constexpr const char* QUESTIONS_TABLE = "DataTable/QuizQuestionsTable";
constexpr const char* COLOR_TABLE = "DataTable/BackGroundColorTable";
constexpr const char* DIAMOND_TABLE = "DataTable/DiamondTable";
constexpr const char* STAGE_LAYOUT = "Tuning/StageLayout";
constexpr const char* SOUND_TABLE = "Tuning/SoundTable";
constexpr const char* PATTERN_TABLE = "Tuning/DiamondPatternData";
constexpr const char* PLAYER_TABLE = "Tuning/PlayerData";
constexpr const char* MODEL_TABLE = "Tuning/ModelData";
constexpr const char* SKIN_CATALOGUE = "Characters/Skins";
constexpr const char* MANIFEST = "Graphics/pictures";
constexpr const char* FALLBACK_PICTURES[] = {"question_illust_001", "answer_illust_001", "answer_illust_002"};

std::string At(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }

}  // namespace

struct ContentChecker::Impl {
  ContentChecker& c;

  // The layout values the corridor length comes from.
  struct Layout {
    float startOffset = 0.f, interval = 0.f, toGoal = 0.f, tileLength = 0.f;
    int32_t maxStageCount = 10;
  };

  // The text of a table file: a regular file within the game's read cap.
  std::optional<std::string> ReadText(const std::string& table) {
    const fs::path file = fs::path(c.m_Dir) / (table + ".json");
    engine::FileText::Result read = engine::FileText::Read(file.string());
    if (!read.Text)
      c.Add(table, "-", "table-readable",
            read.Problem == engine::FileText::Fault::Missing ? "missing file " + file.string() : read.Error);
    return std::move(read.Text);
  }

  std::optional<json> ReadJson(const std::string& table) {
    const auto text = ReadText(table);
    if (!text) return std::nullopt;
    std::string error;
    auto j = DataTableParser::ParseText(*text, error);
    if (!j) {
      // error is "line L, column C: reason"; the position goes in its column.
      const size_t colon = error.find(": ");
      c.Add(table, error.substr(0, colon), "table-readable",
            colon == std::string::npos ? error : error.substr(colon + 2));
    }
    return j;
  }

  template <class Root>
  std::optional<Root> ReadTable(const std::string& table) {
    auto j = ReadJson(table);
    if (!j) return std::nullopt;
    try {
      return table::ReadRoot<Root>(*j);
    } catch (const TableFieldError& e) {
      c.Add(table, e.Position().empty() ? "-" : e.Position(), "table-readable", e.Reason());
      return std::nullopt;
    }
  }

  // A number under key of a tuning object that fits a float, or nothing (reported).
  std::optional<float> Number(const json& j, const std::string& table, const std::string& key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number()) {
      c.Add(table, key, "tuning-readable", "missing or non-numeric key \"" + key + "\"");
      return std::nullopt;
    }
    const double d = it->get<double>();
    if (!(std::fabs(d) <= double(std::numeric_limits<float>::max()))) {
      c.Add(table, key, "tuning-readable", "number " + table::Quote(*it) + " is beyond the float range");
      return std::nullopt;
    }
    return float(d);
  }

  // An integer under key of a tuning object within the 32-bit range, or nothing (reported).
  std::optional<int32_t> Integer(const json& j, const std::string& table, const std::string& key) {
    const auto it = j.find(key);
    if (it == j.end()) {
      c.Add(table, key, "tuning-readable", "missing key \"" + key + "\"");
      return std::nullopt;
    }
    try {
      int32_t value = 0;
      table::Read(*it, value);
      return value;
    } catch (const TableFieldError& e) {
      c.Add(table, key, "tuning-readable", e.Reason());
      return std::nullopt;
    }
  }

  void RequireKeys(const json& j, const std::string& table, const std::string& position,
                   std::initializer_list<const char*> keys) {
    if (!j.is_object()) {
      c.Add(table, position, "tuning-readable", "expected an object");
      return;
    }
    for (const char* key : keys)
      if (!j.contains(key)) c.Add(table, position, "tuning-readable", std::string("missing key \"") + key + "\"");
  }

  // Placeholders under the template names the game registers, for the loaders:
  // the diamond groups, and one template per character skin that the skin
  // catalogue (Characters/Skins: "m_Skins"[i]."m_Name") declares.
  engine::Assets KnownTemplates() {
    engine::Assets templates;
    for (const char* name : DIAMOND_GROUP_TEMPLATE_NAMES) templates.Add<engine::ObjectTemplate>(name, name);
    const fs::path skins = fs::path(c.m_Dir) / (std::string(SKIN_CATALOGUE) + ".json");
    engine::FileText::Result read = engine::FileText::Read(skins.string());
    if (read.Problem == engine::FileText::Fault::Missing) return templates;
    if (!read.Text) {
      c.Add(SKIN_CATALOGUE, "-", "tuning-readable", read.Error);
      return templates;
    }
    try {
      const json j = json::parse(*read.Text);
      for (const json& skin : j.at("m_Skins")) {
        const std::string name = skin.at("m_Name").get<std::string>();
        if (!templates.Find<engine::ObjectTemplate>(name)) templates.Add<engine::ObjectTemplate>(name, name);
      }
    } catch (const std::exception& e) {
      c.Add(SKIN_CATALOGUE, "-", "tuning-readable", std::string("skin names unreadable: ") + e.what());
    }
    return templates;
  }

  // Runs the game's own loader on a tuning table: what passes here loads in the game.
  template <class Load>
  void LoadTuning(const std::string& table, const std::string& name, Load load) {
    const auto text = ReadText(table);
    if (!text) return;
    try {
      load(TuningLoader::ParseTable(name, *text));
    } catch (const std::exception& e) {
      c.Add(table, "-", "tuning-readable", e.what());
    }
  }

  // The catalogue's names, read by the game's own parser: an entry the game
  // would skip is named here and does not count as present.
  std::set<std::string> Pictures() {
    std::set<std::string> names;
    const auto text = ReadText(MANIFEST);
    if (!text) return names;
    std::vector<engine::PictureCatalogue::Problem> problems;
    const engine::PictureCatalogue catalogue = engine::PictureCatalogue::Parse(*text, &problems);
    for (const auto& p : problems) c.Add(MANIFEST, p.Position, "picture-entry-valid", p.Reason);
    engine::PicturePainter painter;
    const std::string font =
        catalogue.FontPath().empty() ? engine::Resources::DEFAULT_PICTURE_FONT : catalogue.FontPath();
    const bool canDraw = painter.LoadFile(font);
    if (!canDraw) c.Add(MANIFEST, "Font", "picture-font-readable", "the font \"" + font + "\" cannot be read");
    for (const auto& [name, recipe] : catalogue.Entries()) {
      names.insert(name);
      std::error_code ec;
      const bool hasFile = fs::is_regular_file(fs::path(c.m_Dir) / ("Graphics/" + name + ".png"), ec);
      if (canDraw && !hasFile && !recipe.Text.empty() && painter.TextHeight(recipe) <= 0.f)
        c.Add(MANIFEST, name, "picture-text-fits",
              "the text \"" + recipe.Text + "\" does not fit its " + std::to_string(recipe.Width) + "x" +
                  std::to_string(recipe.Height) + " picture at a legible size");
    }
    return names;
  }

  // A picture name must itself be a confined resource path (no leading '/',
  // no "..", no backslash, colon or NUL): the game looks it up under
  // "Graphics/" inside its resource roots and nowhere else.
  static bool PictureNameValid(const std::string& name) { return engine::Resources::IsConfinedPath(name); }

  bool PicturePresent(const std::set<std::string>& manifest, const std::string& name) {
    if (!PictureNameValid(name)) return false;
    if (manifest.count(name)) return true;
    std::error_code ec;
    return fs::is_regular_file(fs::path(c.m_Dir) / ("Graphics/" + name + ".png"), ec);
  }

  void CheckPicture(const std::set<std::string>& manifest, const std::string& table, const std::string& pos,
                    const std::string& name) {
    if (!PictureNameValid(name))
      c.Add(table, pos, "picture-name-valid",
            "picture name \"" + name + "\" is not a path inside the content's Graphics folder");
    else if (!PicturePresent(manifest, name))
      c.Add(table, pos, "picture-present", "picture \"Graphics/" + name + "\" is missing");
  }

  void Run() {
    const Layout layout = CheckLayout();
    const auto ranges = ReadTable<QuizRangeDatas>(RANGE_TABLE);
    const auto questions = ReadTable<QuizQuestionDatas>(QUESTIONS_TABLE);
    const auto pictures = Pictures();
    if (questions) CheckQuestions(*questions, pictures);
    if (ranges) CheckRanges(*ranges, questions ? &*questions : nullptr, layout.maxStageCount);
    for (const char* name : FALLBACK_PICTURES)
      if (!PicturePresent(pictures, name))
        c.Add(MANIFEST, name, "picture-present", std::string("fallback picture \"Graphics/") + name + "\" is missing");
    CheckColors();
    const std::set<int32_t> amounts = CheckDiamondPatterns();
    CheckDiamonds(ranges ? &*ranges : nullptr, layout, amounts);
    CheckSounds();
    CheckTuningLoads();
  }

  Layout CheckLayout() {
    Layout l;
    auto j = ReadJson(STAGE_LAYOUT);
    if (!j) return l;
    l.startOffset = Number(*j, STAGE_LAYOUT, "m_GenerateStartOffset").value_or(0.f);
    l.interval = Number(*j, STAGE_LAYOUT, "m_GenerateInterval").value_or(0.f);
    l.toGoal = Number(*j, STAGE_LAYOUT, "m_ToGoalInterval").value_or(0.f);
    if (auto tile = Number(*j, STAGE_LAYOUT, "m_FloorTileLength")) {
      l.tileLength = *tile;
      if (!(l.tileLength > 0.f))
        c.Add(STAGE_LAYOUT, "m_FloorTileLength", "tile-length-positive", "the floor tile length must be above 0");
    }
    if (auto max = Integer(*j, STAGE_LAYOUT, "m_MaxStageCount")) l.maxStageCount = *max;
    return l;
  }

  void CheckQuestions(const QuizQuestionDatas& catalogue, const std::set<std::string>& pictures) {
    std::map<int32_t, std::string> ids;
    const auto& genres = catalogue.QuizQuestionClassifiedDatas.QuizQuestionGenreDatas;
    for (size_t g = 0; g < genres.size(); ++g) {
      const auto& groups = genres[g].QuizQuestionDifficultDatas;
      for (size_t d = 0; d < groups.size(); ++d) {
        const auto& list = groups[d].QuizQuestionsDataList;
        for (size_t q = 0; q < list.size(); ++q) {
          const QuizQuestionData& question = list[q];
          ++c.m_QuestionCount;
          const std::string pos = At("QuizQuestionGenreDatas", g) + At(".QuizQuestionDifficultDatas", d) +
                                  At(".QuizQuestionsDataList", q) + " (ID " + std::to_string(question.ID) + ")";
          if (auto [it, fresh] = ids.emplace(question.ID, pos); !fresh)
            c.Add(QUESTIONS_TABLE, pos, "unique-question-id", "ID also used by " + it->second);
          if (question.AnswerCount < 2)
            c.Add(QUESTIONS_TABLE, pos, "answer-count",
                  "AnswerCount " + std::to_string(question.AnswerCount) + " is below 2 (the gate would not be set up)");
          if (question.AnswerCount >= 2 && int64_t(question.InCorrectAnswers.size()) < question.AnswerCount - 1)
            c.Add(QUESTIONS_TABLE, pos, "enough-incorrect-answers",
                  std::to_string(question.InCorrectAnswers.size()) + " InCorrectAnswers for AnswerCount " +
                      std::to_string(question.AnswerCount));
          std::vector<std::string> names = {question.Question, question.CorrectAnswer};
          for (int32_t a = 0; a + 1 < question.AnswerCount && a < int32_t(question.InCorrectAnswers.size()); ++a)
            names.push_back(question.InCorrectAnswers[size_t(a)]);
          for (const std::string& name : names) CheckPicture(pictures, QUESTIONS_TABLE, pos, name);
        }
      }
    }
  }

  void CheckRanges(const QuizRangeDatas& ranges, const QuizQuestionDatas* catalogue, int32_t maxStageCount) {
    const auto& list = ranges.QuizRangeDataList;
    c.m_StageCount = int32_t(list.size());
    if (int32_t(list.size()) < maxStageCount)
      c.Add(RANGE_TABLE, "QuizRangeDataList", "range-record-per-stage",
            std::to_string(list.size()) + " records for " + std::to_string(maxStageCount) + " stages");
    for (size_t s = 0; s < list.size(); ++s) {
      const QuizRangeData& record = list[s];
      const std::string pos = At("QuizRangeDataList", s);
      if (int64_t(record.SectionDatas.size()) < record.QuestionCount)
        c.Add(RANGE_TABLE, pos, "enough-sections",
              std::to_string(record.SectionDatas.size()) + " sections for QuestionCount " +
                  std::to_string(record.QuestionCount));
      if (!catalogue) continue;
      const auto& genres = catalogue->QuizQuestionClassifiedDatas.QuizQuestionGenreDatas;
      // The weighted draw can give every genre with a positive weight, and genre
      // 0 always (a draw of exactly 0, or an empty weight list).
      std::vector<size_t> producible = {0};
      for (size_t g = 1; g < record.GenreWeightList.size(); ++g)
        if (record.GenreWeightList[g] > 0) producible.push_back(g);
      for (size_t g : producible)
        if (g >= genres.size())
          c.Add(
              RANGE_TABLE, pos + At(".GenreWeightList", g), "genre-present",
              "genre " + std::to_string(g) + " is not in the catalogue (" + std::to_string(genres.size()) + " genres)");
      const size_t used = std::min<size_t>(record.SectionDatas.size(), size_t(std::max(record.QuestionCount, 0)));
      for (size_t k = 0; k < used; ++k) {
        const SectionData& section = record.SectionDatas[k];
        const std::string spos = pos + At(".SectionDatas", k);
        if (section.Difficult >= 1) {
          for (size_t g : producible) {
            if (g >= genres.size()) continue;
            const auto& groups = genres[g].QuizQuestionDifficultDatas;
            if (size_t(section.Difficult) >= groups.size())
              c.Add(RANGE_TABLE, spos, "difficulty-present",
                    "difficulty " + std::to_string(section.Difficult) + " is not in genre " + std::to_string(g));
            else if (groups[size_t(section.Difficult)].QuizQuestionsDataList.empty())
              c.Add(
                  RANGE_TABLE, spos, "section-has-candidate",
                  "genre " + std::to_string(g) + " has no question of difficulty " + std::to_string(section.Difficult));
          }
        } else {
          bool any = false;
          for (const auto& genre : genres)
            for (const auto& group : genre.QuizQuestionDifficultDatas)
              for (const auto& q : group.QuizQuestionsDataList)
                any = any || (section.RangeStart <= q.ID && q.ID <= section.RangeEnd);
          if (!any)
            c.Add(RANGE_TABLE, spos, "section-has-candidate",
                  "no question has an ID in " + std::to_string(section.RangeStart) + ".." +
                      std::to_string(section.RangeEnd));
        }
      }
    }
  }

  void CheckColors() {
    const auto table = ReadTable<BackGroundColorDatas>(COLOR_TABLE);
    if (!table) return;
    const auto& list = table->BackGroundColorDataList;
    if (list.empty()) c.Add(COLOR_TABLE, "BackGroundColorDataList", "colour-table-not-empty", "no colour set");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::pair<const char*, const std::string*> fields[] = {
          {"Color", &list[i].Color}, {"BuildingColor", &list[i].BuildingColor}, {"FogColor", &list[i].FogColor}};
      for (const auto& [key, value] : fields) {
        glm::vec4 parsed;
        if (!engine::ParseHtmlColor(*value, parsed))
          c.Add(COLOR_TABLE, At("BackGroundColorDataList", i) + "." + key, "valid-colour",
                "\"" + *value + "\" is not an HTML colour");
      }
    }
  }

  std::set<int32_t> CheckDiamondPatterns() {
    std::set<int32_t> amounts;
    auto j = ReadJson(PATTERN_TABLE);
    if (!j) return amounts;
    if (!j->is_object() || !j->contains("m_DiamondSpawnPatternList") || !(*j)["m_DiamondSpawnPatternList"].is_array()) {
      c.Add(PATTERN_TABLE, "-", "tuning-readable", "missing array \"m_DiamondSpawnPatternList\"");
      return amounts;
    }
    const auto& list = (*j)["m_DiamondSpawnPatternList"];
    for (size_t p = 0; p < list.size(); ++p) {
      const std::string pos = At("m_DiamondSpawnPatternList", p);
      RequireKeys(list[p], PATTERN_TABLE, pos, {"m_DiamondTemplateList", "m_SpawnAmount"});
      if (!list[p].is_object() || !list[p].contains("m_SpawnAmount")) continue;
      const auto amount = Integer(list[p], PATTERN_TABLE, "m_SpawnAmount");
      if (!amount) continue;
      if (*amount >= 1 && !amounts.insert(*amount).second)
        c.Add(PATTERN_TABLE, pos, "unique-spawn-amount", "amount " + std::to_string(*amount) + " is listed twice");
    }
    return amounts;
  }

  void CheckDiamonds(const QuizRangeDatas* ranges, const Layout& layout, const std::set<int32_t>& patterns) {
    const auto table = ReadTable<DiamondDatas>(DIAMOND_TABLE);
    if (!table) return;
    const auto& list = table->DiamondDataList;
    if (int32_t(list.size()) < layout.maxStageCount)
      c.Add(DIAMOND_TABLE, "DiamondDataList", "diamond-record-per-stage",
            std::to_string(list.size()) + " records for " + std::to_string(layout.maxStageCount) + " stages");
    for (size_t s = 0; s < list.size(); ++s) {
      const std::string pos = At("DiamondDataList", s);
      const auto& amounts = list[s].DiamondAmountList;
      for (size_t k = 0; k < amounts.size(); ++k)
        if (amounts[k] >= 1 && !patterns.count(amounts[k]))
          c.Add(DIAMOND_TABLE, pos + At(".DiamondAmountList", k), "diamond-pattern-for-amount",
                "no diamond pattern for amount " + std::to_string(amounts[k]));
      if (!ranges || s >= ranges->QuizRangeDataList.size() || !(layout.tileLength > 0.f)) continue;
      // Same arithmetic as the corridor build, in single precision; the gate
      // count minus one is taken in 64 bits and the tile count is clamped
      // before it becomes an integer (a huge or non-finite length is no UB).
      const int64_t gates = ranges->QuizRangeDataList[s].QuestionCount;
      float length = 0.f;
      length += layout.startOffset;
      length += layout.interval * float(gates - 1);
      length += layout.toGoal;
      const float ratio = length / layout.tileLength;
      const int64_t tiles = ratio >= float(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                            : ratio > 0.f                                       ? int64_t(ratio)
                                                                                : 0;
      const int64_t sections = (tiles + 4) / 5;
      if (int64_t(amounts.size()) < sections)
        c.Add(DIAMOND_TABLE, pos, "diamond-amount-per-section",
              std::to_string(amounts.size()) + " amounts for the " + std::to_string(sections) +
                  " corridor sections of stage " + std::to_string(s + 1));
    }
  }

  void CheckSounds() {
    auto j = ReadJson(SOUND_TABLE);
    if (!j) return;
    if (!j->is_object() || !j->contains("m_SoundParamList") || !(*j)["m_SoundParamList"].is_array()) {
      c.Add(SOUND_TABLE, "-", "tuning-readable", "missing array \"m_SoundParamList\"");
      return;
    }
    const auto& list = (*j)["m_SoundParamList"];
    std::set<std::string> seen;
    for (size_t p = 0; p < list.size(); ++p) {
      const std::string pos = At("m_SoundParamList", p);
      RequireKeys(list[p], SOUND_TABLE, pos, {"m_SoundType", "m_AudioClip"});
      if (!list[p].is_object() || !list[p].contains("m_SoundType")) continue;
      const json& type = list[p]["m_SoundType"];
      std::optional<SoundType> parsed;
      if (type.is_string()) parsed = ParseSoundType(type.get<std::string>());
      if (type.is_number_integer() && type.get<int64_t>() >= 0 && type.get<int64_t>() < SOUND_TYPE_COUNT)
        parsed = SoundType(type.get<int32_t>());
      if (!parsed) {
        c.Add(SOUND_TABLE, pos, "tuning-readable", "unknown sound type " + type.dump());
        continue;
      }
      if (p < size_t(SOUND_TYPE_COUNT) && !seen.insert(std::string(SoundTypeName(*parsed))).second)
        c.Add(SOUND_TABLE, pos, "unique-sound-type",
              "sound type " + std::string(SoundTypeName(*parsed)) + " is listed twice");
    }
  }

  // The four tuning assets loaded exactly as the game loads them.
  void CheckTuningLoads() {
    const engine::LogCapture quiet;  // the after-load steps' log lines are no findings
    const engine::Assets templates = KnownTemplates();
    LoadTuning(PLAYER_TABLE, PlayerData::ASSET_NAME, [](const json& j) {
      PlayerData asset;
      TuningLoader::LoadPlayerData(j, asset);
    });
    LoadTuning(MODEL_TABLE, ModelData::ASSET_NAME, [&](const json& j) {
      ModelData asset;
      TuningLoader::LoadModelData(j, asset, templates);
    });
    LoadTuning(SOUND_TABLE, SoundTable::ASSET_NAME, [](const json& j) {
      SoundTable asset;
      TuningLoader::LoadSoundTable(j, asset);
    });
    LoadTuning(PATTERN_TABLE, DiamondPatternData::ASSET_NAME, [&](const json& j) {
      DiamondPatternData asset;
      TuningLoader::LoadDiamondPatternData(j, asset, templates);
    });
  }
};

ContentChecker::ContentChecker(std::string dir) : m_Dir(std::move(dir)) {}

void ContentChecker::Add(std::string table, std::string position, std::string rule, std::string detail) {
  m_Violations.push_back({std::move(table), std::move(position), std::move(rule), std::move(detail)});
}

void ContentChecker::Run() {
  m_Violations.clear();
  m_StageCount = m_QuestionCount = 0;
  Impl{*this}.Run();
}

int RunContentCheck(const std::string& dir, std::ostream& out, const ExtraContentCheck& extra) {
  const std::string folder = dir.empty() ? engine::ApplicationPaths::ContentDir() : dir;
  ContentChecker checker(folder);
  checker.Run();
  for (const auto& v : checker.Violations())
    out << v.Table << " " << v.Position << ": " << v.Rule << ": " << v.Detail << "\n";
  const bool extraOk = !extra || extra(folder, out);
  if (!extraOk && checker.Violations().empty()) {
    out << "content problems in " << folder << " (see above)\n";
    return 1;
  }
  if (checker.Violations().empty()) {
    out << "Content OK in " << folder << ": " << checker.StageCount() << " stages, " << checker.QuestionCount()
        << " questions\n";
    return 0;
  }
  out << checker.Violations().size() << " content rule violation(s) in " << folder << "\n";
  return 1;
}

}  // namespace game
