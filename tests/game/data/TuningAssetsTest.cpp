/*
 * Feeds small JSON documents, and once the shipped content, to TuningLoader, then checks what the
 * tuning assets hold or the error that refused them. ContentOf wraps a JSON value under a file
 * name, the loader reads its root into an asset, and ErrorOf turns a thrown exception into text to
 * compare. Cases that name object templates use a fixture that registers them in the engine's
 * shared assets first, because the loader looks names up there. Most error checks compare the full
 * message, so a change of wording, bounds or key path in the loader has to be matched here.
 */
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "game/data/GameProgressData.h"
#include "game/data/StageData.h"
#include "game/data/TuningLoader.h"
#include "support/ContentOf.h"
#include "support/EngineFixture.h"

using namespace game;
using nlohmann::json;
using testsupport::ContentOf;

namespace {
// Gives an empty string when nothing is thrown, so comparing with an expected message also fails
// if the loader accepts bad input. Exceptions not derived from std::exception pass through.
std::string ErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// A braced list of pairs that start with a string becomes a JSON object, here one entry of the
// sound list.
json Sound(const char* type, const char* clip) { return {{"m_SoundType", type}, {"m_AudioClip", clip}}; }

// The vector becomes a JSON array even when it is empty, which the test of an empty template list
// depends on.
json Pattern(int amount, std::vector<std::string> templates) {
  return {{"m_SpawnAmount", amount}, {"m_DiamondTemplateList", templates}};
}
}  // namespace

// The expected numbers are those of objects no loader has touched, so changing a default member
// value means changing this test.
TEST(TuningAssetsTest, FreshAssetsHoldTheirDefaults) {
  const PlayerData p;
  EXPECT_EQ(p.ForwardMoveSpeed(), 15.f);
  EXPECT_EQ(p.SideMoveSpeed(), 15.f);
  EXPECT_EQ(p.RotateSpeed(), 10.f);
  EXPECT_EQ(p.IncorrectImpulsePower(), 30.f);
  EXPECT_TRUE(p.IsCorrectAcceleration());
  EXPECT_EQ(p.CorrectAccelerationRate(), 0.2f);
  EXPECT_EQ(p.Acceleration(), 0.f);
  const GameProgressData g;
  EXPECT_EQ(g.StageNumber(), 1);
  EXPECT_EQ(g.DiamondAmount(), 0);
  EXPECT_EQ(g.TotalStageCount(), 1);
  StageData s;
  s.SetInitialStageNumber(4);
  s.SetCurrentStageNumber(9);
  // Loading puts the current stage back to the initial one: 9 is dropped for 4.
  s.OnAfterLoad();
  EXPECT_EQ(s.CurrentStageNumber(), 4);
}

// The sixth entry repeats Correct, yet it neither replaces "correct" nor raises the error for a
// repeated type, because filing ends after five. A repeat within the first five is refused, as the
// last case shows.
TEST(TuningAssetsTest, SoundTableFilesByTypeOnlyTheFirstFiveEntries) {
  SoundTable table;
  TuningLoader::LoadSoundTable(
      ContentOf({{"m_SoundParamList",
                  {Sound("Clear", "clear"), Sound("Correct", "correct"), Sound("Incorrect", "wrong"),
                   Sound("GetDiamond", "gem"), Sound("Other", "other"), Sound("Correct", "sixth")}}})
          .Root(),
      table);
  EXPECT_EQ(table.GetSE(SoundType::Correct), "correct");  // found by type; the sixth is not filed
  EXPECT_EQ(table.GetSE(SoundType::Clear), "clear");
  EXPECT_EQ(table.GetSE(SoundType::Other), "other");

  // A sound the game plays that the table lacks would fail at its first use:
  // the table is refused instead (an empty list too).
  for (const json& list : {json::array({Sound("Clear", "clear")}), json::array()}) {
    SoundTable partial;
    // Both lists give the same message: the empty one lacks Clear as well, but Correct is the type
    // reported.
    EXPECT_EQ(
        ErrorOf([&] {
          TuningLoader::LoadSoundTable(ContentOf({{"m_SoundParamList", list}}, "SoundTable.json").Root(), partial);
        }),
        "SoundTable.json: m_SoundParamList: no sound of type Correct")
        << list.dump();
  }

  SoundTable repeated;
  // This list lacks Correct too, but the repeat is reported first, at the position of the second
  // entry.
  EXPECT_EQ(ErrorOf([&] {
              TuningLoader::LoadSoundTable(
                  ContentOf({{"m_SoundParamList", {Sound("Clear", "a"), Sound("Clear", "b")}}}, "S.json").Root(),
                  repeated);
            }),
            "S.json: m_SoundParamList[1].m_SoundType: sound type Clear is listed twice");
}

class DiamondPatternTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    for (const char* name : {"G3a", "G3b", "G5"}) Eng().SharedAssets().Add<engine::ObjectTemplate>(name, name);
  }
  void Load(DiamondPatternData& data, json list) {
    TuningLoader::LoadDiamondPatternData(
        ContentOf({{"m_DiamondSpawnPatternList", std::move(list)}}, "DiamondPatternData.json").Root(), data,
        Eng().SharedAssets());
  }
};

// Covers both sides of DiamondPatternData: the key each pattern is filed under, and what the
// look-ups return for amounts that are zero, negative, present or absent.
TEST_F(DiamondPatternTest, PatternsAreFiledByAmountAndLookUpsFollowTheRules) {
  DiamondPatternData data;
  // The two patterns of amount 0 sit at positions 0 and 1, so they get keys 0 and -1 and do not
  // collide; the others are filed under 3 and 4.
  Load(data, {Pattern(0, {"G5"}), Pattern(0, {"G5"}), Pattern(3, {"G3a", "G3b"}), Pattern(4, {"G5"})});
  EXPECT_EQ(Logs().Count(DiamondPatternData::DESERIALIZED_LOG), 1);
  const auto& map = data.DiamondSpawnPatternData();
  ASSERT_EQ(map.size(), 4u);
  EXPECT_EQ(map.at(0).SpawnAmount(), 0);  // amounts below 1 go under -position
  EXPECT_EQ(map.at(-1).SpawnAmount(), 0);
  EXPECT_EQ(map.at(3).SpawnAmount(), 3);

  // Amounts below 1 give null even though the map has a pattern under key 0: those keys are not
  // reachable through the look-ups.
  EXPECT_EQ(data.GetDiamondPatternRandom(0), nullptr);
  EXPECT_EQ(data.GetDiamondPatternRandom(-3), nullptr);
  EXPECT_EQ(data.GetDiamondPatternList(0), nullptr);

  // An empty template list is refused: a pattern must offer a group.
  DiamondPatternData empty;
  EXPECT_EQ(ErrorOf([&] { Load(empty, {Pattern(4, {})}); }),
            "DiamondPatternData.json: m_DiamondSpawnPatternList[0].m_DiamondTemplateList: expected from 1 to 100 "
            "elements, found 0");

  std::set<std::string> seen;
  // With two templates to pick from, 64 draws make it very unlikely that one never turns up, so
  // the set should hold both names.
  for (int i = 0; i < 64; ++i) seen.insert(data.GetDiamondPatternRandom(3)->Root().Name());
  EXPECT_EQ(seen, (std::set<std::string>{"G3a", "G3b"}));
  EXPECT_EQ(data.GetDiamondPatternList(3)->DiamondTemplateList().size(), 2u);

  // A positive amount without a pattern throws, unlike zero or less, so a caller has to expect
  // both outcomes.
  EXPECT_EQ(ErrorOf([&] { data.GetDiamondPatternRandom(5); }), "DiamondPatternData: no pattern for amount 5");
  EXPECT_EQ(ErrorOf([&] { data.GetDiamondPatternList(6); }), "DiamondPatternData: no pattern for amount 6");

  DiamondPatternData twice;
  // Positive amounts are the keys themselves, so a second 3 would clash with the first and is
  // refused at position 1.
  EXPECT_EQ(ErrorOf([&] {
              Load(twice, {Pattern(3, {"G3a"}), Pattern(3, {"G3b"})});
            }),
            "DiamondPatternData.json: m_DiamondSpawnPatternList[1].m_SpawnAmount: amount 3 is listed twice");
}

TEST_F(DiamondPatternTest, LoaderErrorsNameTheTableAndTheKey) {
  // Everything but m_Acceleration is present, so the first load can fail only on that key.
  json player = {{"m_ForwardMoveSpeed", 1},
                 {"m_IsCorrectAcceleration", true},
                 {"m_CorrectAccelerationRate", 0.1},
                 {"m_SideMoveSpeed", 2},
                 {"m_RotateSpeed", 3},
                 {"m_IncorrectImpulsePower", 4}};
  PlayerData p;
  // Captures player by reference, so the second call sees the text value set in between.
  auto load = [&] { TuningLoader::LoadPlayerData(ContentOf(player, "PlayerData.json").Root(), p); };
  EXPECT_EQ(ErrorOf(load), "PlayerData.json: m_Acceleration: missing key");
  player["m_Acceleration"] = "fast";
  EXPECT_EQ(ErrorOf(load), "PlayerData.json: m_Acceleration: expected a number above 0 up to 1000, found \"fast\"");
  DiamondPatternData d;
  // The path carries two positions, the pattern's and the template's within it.
  EXPECT_EQ(ErrorOf([&] { Load(d, {Pattern(3, {"Nope"})}); }),
            "DiamondPatternData.json: m_DiamondSpawnPatternList[0].m_DiamondTemplateList[0]: unknown object "
            "template \"Nope\"");
  SoundTable s;
  EXPECT_EQ(ErrorOf([&] {
              TuningLoader::LoadSoundTable(
                  ContentOf({{"m_SoundParamList", {{{"m_SoundType", "Clear"}}}}}, "SoundTable.json").Root(), s);
            }),
            "SoundTable.json: m_SoundParamList[0].m_AudioClip: missing key");
}

// Reads the real content directory instead of hand-built JSON. The group and skin names have to be
// registered before LoadAll, which resolves the names in the tables against these assets.
TEST_F(DiamondPatternTest, ShippedTuningLoadsIntoTheSharedAssets) {
  engine::Resources::SetRoots({QR_CONTENT_DIR});
  auto& assets = Eng().SharedAssets();
  for (const char* name : {"DiamondGroup3Line", "DiamondGroup3Arc", "DiamondGroup5Line", "DiamondGroup5Zigzag",
                           "DiamondGroup8Double", "RunnerSkin_Sprinter", "RunnerSkin_Scout", "RunnerSkin_Buddy"})
    assets.Add<engine::ObjectTemplate>(name, name);
  TuningLoader::LoadAll(assets);
  // Put back as soon as loading is done; the checks below read only the loaded assets.
  engine::Resources::ResetRoots();
  EXPECT_GT(assets.Get<PlayerData>(PlayerData::ASSET_NAME).Acceleration(), 0.f);
  EXPECT_EQ(assets.Get<SoundTable>(SoundTable::ASSET_NAME).GetSE(SoundType::Correct), "Sounds/correct");
  // An amount without a pattern would throw here rather than return null, so this also proves that
  // 3, 5 and 8 are all covered.
  for (int amount : {3, 5, 8})
    EXPECT_NE(assets.Get<DiamondPatternData>(DiamondPatternData::ASSET_NAME).GetDiamondPatternRandom(amount), nullptr);
  EXPECT_NE(assets.Find<GameProgressData>(GameProgressData::ASSET_NAME), nullptr);
  EXPECT_NE(assets.Find<StageData>(StageData::ASSET_NAME), nullptr);
}

TEST_F(DiamondPatternTest, NumbersOutsideTheirBoundsAreErrorsNamingFileAndKey) {
  // Every error the JSON library raises reads like a syntax error: file, line, column, reason.
  const std::pair<const char*, const char*> texts[] = {
      {"{\n \"m_ForwardMoveSpeed\": 1e400}", "PlayerData.json: line 2, column "},
      {"{\"m_ForwardMoveSpeed\": -1e330}", "number overflow parsing '-1e330'"},
      {"{\"m_ForwardMoveSpeed\": 1,,}", "PlayerData.json: line 1, column 26: [json.exception.parse_error"},
  };
  // Looks for a part of the message, since the rest is the JSON library's own wording. In the
  // third text the second comma is the 26th character, hence column 26.
  for (const auto& [text, error] : texts) {
    // A plain copy, because C++17 does not let a lambda capture a structured binding.
    const char* table = text;
    EXPECT_NE(ErrorOf([&] { engine::ContentFile("PlayerData.json", table); }).find(error), std::string::npos) << text;
  }

  ModelData m;
  // With one model listed, 0 is the only index accepted. 4294967296 is 2^32 and would turn into 0
  // if cut to 32 bits before the check, and 2147483648 is one above the largest int32_t. 1 and -1
  // lie just outside the range; true, 1.5 and "0" are not whole numbers.
  for (const json& index :
       {json(true), json(1.5), json(4294967296LL), json(2147483648LL), json(1e30), json("0"), json(1), json(-1)})
    EXPECT_EQ(ErrorOf([&] {
                TuningLoader::LoadModelData(ContentOf({{"m_CharacterModels",
                                                        {{{"m_Model", "G5"},
                                                          {"m_Avatar", "a"},
                                                          {"m_DeleteItems", json::array()},
                                                          {"m_Materials", json::array()}}}},
                                                       {"m_CurrentSkinIndex", index},
                                                       {"m_CurrentColorIndex", 0}},
                                                      "ModelData.json")
                                                .Root(),
                                            m, Eng().SharedAssets());
              }),
              "ModelData.json: m_CurrentSkinIndex: expected a whole number from 0 to 0, found " + index.dump())
        << index.dump();
  DiamondPatternData d;
  // 3.5 must be refused, not cut to 3. The search stops before the end of the message, so the
  // value found is not compared.
  EXPECT_NE(ErrorOf([&] {
              Load(d, {{{"m_SpawnAmount", 3.5}, {"m_DiamondTemplateList", {"G5"}}}});
            }).find("m_DiamondSpawnPatternList[0].m_SpawnAmount: expected a whole number from 0 to 100"),
            std::string::npos);
  // Speeds the runner cannot run at: none, backwards, or beyond any corridor.
  for (const json& speed : {json(0), json(-1), json(2147483647), json(1e300)}) {
    PlayerData p;
    json player = {{"m_ForwardMoveSpeed", speed},
                   {"m_IsCorrectAcceleration", true},
                   {"m_CorrectAccelerationRate", 0.1},
                   {"m_SideMoveSpeed", 2},
                   {"m_Acceleration", 1},
                   {"m_RotateSpeed", 3},
                   {"m_IncorrectImpulsePower", 4}};
    EXPECT_EQ(ErrorOf([&] { TuningLoader::LoadPlayerData(ContentOf(player, "PlayerData.json").Root(), p); }),
              "PlayerData.json: m_ForwardMoveSpeed: expected a number above 0 up to 1000, found " + speed.dump())
        << speed;
  }
}
