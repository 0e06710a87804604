/*
 * Validates a content folder by reading its tables with the game's own parsers and loaders, then
 * cross-checking them: questions against pictures, stage ranges against questions, diamond amounts
 * against corridor length and spawn patterns. Problems are collected as violations, so one bad
 * table does not stop the others from being checked. A table that fails to read is left out of the
 * cross-checks that need it. Results of earlier steps feed later ones, so the order of the steps
 * matters. The command entry point prints the findings and turns them into an exit code, where
 * warnings alone do not count as failure.
 */
#include "game/data/ContentChecker.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include <glm/vec4.hpp>

#include "engine/core/FileText.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/resources/ApplicationPaths.h"
#include "engine/resources/ContentReader.h"
#include "engine/resources/HtmlColor.h"
#include "engine/resources/PictureCatalogue.h"
#include "engine/resources/Resources.h"
#include "game/data/BackGroundColorData.h"
#include "game/data/ContentLimits.h"
#include "game/data/DataTableParser.h"
#include "game/data/DiamondData.h"
#include "game/data/DiamondGroupTable.h"
#include "game/data/InterfaceWords.h"
#include "game/data/QuizQuestionData.h"
#include "game/data/QuizRangeData.h"
#include "game/data/SoundType.h"
#include "game/data/TuningLoader.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Table names are paths inside the content folder without ".json", which the reading helpers
// append. The same string names the table in the printed findings.
constexpr const char* RANGE_TABLE = "DataTable/QuizRangeTable";
constexpr const char* QUESTIONS_TABLE = "DataTable/QuizQuestionsTable";
constexpr const char* COLOR_TABLE = "DataTable/BackGroundColorTable";
constexpr const char* DIAMOND_TABLE = "DataTable/DiamondTable";
constexpr const char* STAGE_LAYOUT = "Tuning/StageLayout";
constexpr const char* SOUND_TABLE = "Tuning/SoundTable";
constexpr const char* PATTERN_TABLE = "Tuning/DiamondPatternData";
constexpr const char* GROUP_TABLE = "Tuning/DiamondGroups";
constexpr const char* PLAYER_TABLE = "Tuning/PlayerData";
constexpr const char* MODEL_TABLE = "Tuning/ModelData";
constexpr const char* SKIN_CATALOGUE = "Characters/Skins";
constexpr const char* MANIFEST = "Graphics/pictures";
constexpr const char* FALLBACK_PICTURES[] = {"question_illust_001", "answer_illust_001", "answer_illust_002"};

// Builds one step of a position: At("QuizRangeDataList", 3) gives "QuizRangeDataList[3]". Callers
// join several steps for nested lists.
std::string At(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }

}  // namespace

// Does the work of one run. It holds a reference to the checker and writes its findings there, so
// the checker must outlive it; the picture texts are its only state of its own.
struct ContentChecker::Impl {
  ContentChecker& c;

  // The layout values the corridor length comes from.
  struct Layout {
    // These defaults remain when a value cannot be read. A tile length of 0 makes the corridor
    // check skip its division and section count.
    float startOffset = 0.f, interval = 0.f, toGoal = 0.f, tileLength = 0.f;
    // Used as the required number of records when the layout file gives no valid count.
    int32_t maxStageCount = 10;
  };

  // A file of the folder read in the collect-all mode; its problems become
  // violations of rule (the file's own are kept when report is false: another
  // part of the check reports them).
  engine::ContentFile Read(const std::string& table, const char* rule = "table-readable", bool report = true) {
    engine::ContentFile file =
        engine::ContentFile::FromFolder(c.m_Dir, table + ".json", engine::ContentMode::CollectAll);
    if (report) Report(table, file, rule);
    return file;
  }

  // Call this once the nodes have been read: problems gather in the file while its keys are being
  // read, so an earlier call would miss them. Calling it twice from the same start would list them
  // twice.
  void Report(const std::string& table, const engine::ContentFile& file, const char* rule, size_t from = 0) {
    for (size_t i = from; i < file.Problems().size(); ++i) {
      const engine::ContentError& e = file.Problems()[i];
      c.Add(table, e.Key(), rule, e.Reason());
    }
    // Warnings go to their own list and leave the exit code alone.
    for (const engine::ContentError& w : file.Warnings())
      c.m_Warnings.push_back({table, w.Key(), "unread-key", w.Reason()});
  }

  // A table's root record, or nothing when the file has a problem.
  template <class Root>
  std::optional<Root> ReadTable(const std::string& table) {
    // Read without reporting, because reading the root can add more problems to the same file; the
    // single report below then covers both kinds once.
    const engine::ContentFile file = Read(table, "table-readable", false);
    Root root = table::ReadRoot<Root>(file);
    Report(table, file, "table-readable");
    // One problem withholds the whole table, so that the cross-checks do not run on half-read
    // records and pile follow-up violations on the real cause.
    if (!file.Problems().empty()) return std::nullopt;
    return root;
  }

  // The text of a file: a regular file within the reader's cap.
  std::optional<std::string> ReadText(const std::string& table) {
    engine::FileText::Result read =
        engine::FileText::Read((fs::path(c.m_Dir) / (table + ".json")).string(), engine::ContentFile::MAX_FILE_BYTES);
    // A "-" position means that the finding concerns the whole file and not a key in it.
    if (!read.Text)
      c.Add(table, "-", "table-readable",
            read.Problem == engine::FileText::Fault::Missing ? "missing file" : read.Error);
    return std::move(read.Text);
  }

  // Placeholders under the template names the game registers, for the loaders:
  // one per diamond group of the group table (Tuning/DiamondGroups, whose
  // problems are reported here), and one per character skin that the skin
  // catalogue (Characters/Skins: "m_Skins"[i]."m_Name") declares. The
  // catalogue's own problems are the player content's check's.
  engine::Assets KnownTemplates() {
    // The model and diamond pattern loaders look their templates up by name, so the placeholders
    // only have to exist under the right name; the name itself serves as the content.
    engine::Assets templates;
    const engine::ContentFile groups = Read(GROUP_TABLE, "tuning-readable", false);
    if (groups.IsParsed())
      for (const DiamondGroupShape& group : DiamondGroupTable::Read(groups.Root()).Groups)
        if (!group.Name.empty()) templates.Add<engine::ObjectTemplate>(group.Name, group.Name);
    Report(GROUP_TABLE, groups, "tuning-readable");
    const engine::ContentFile skins = Read(SKIN_CATALOGUE, "tuning-readable", false);
    const engine::ContentNode root = skins.Root();
    if (root.IsObject() && root.Member("m_Skins").IsArray())
      for (const engine::ContentNode& skin : root.List("m_Skins", limits::MAX_SKINS)) {
        // An entry without a text name is passed over silently here, since this step only gathers
        // names.
        if (!skin.IsObject() || !skin.Member("m_Name").IsText()) continue;
        const std::string name = skin.Text("m_Name");
        // Each skin name is added once, even if the catalogue repeats it or a diamond group
        // already uses it.
        if (!templates.Find<engine::ObjectTemplate>(name)) templates.Add<engine::ObjectTemplate>(name, name);
      }
    return templates;
  }

  // Runs the game's own loader on a tuning table: what passes here loads in the game.
  template <class Load>
  void LoadTuning(const std::string& table, Load load) {
    // Reporting waits until the loader has run, since the loader reads keys through this file and
    // can add problems to it.
    const engine::ContentFile file = Read(table, "tuning-readable", false);
    if (file.IsParsed()) {
      // A loader may also reject a table by throwing. The exception becomes one violation and the
      // remaining tables are still checked.
      try {
        load(file.Root());
      } catch (const std::exception& e) {
        c.Add(table, "-", "tuning-readable", e.what());
      }
    }
    // Outside the parsed branch, so that a file that could not be parsed at all is reported too.
    Report(table, file, "tuning-readable");
  }

  // The catalogue's names, read by the game's own parser: an entry the game
  // would skip is named here and does not count as present.
  std::set<std::string> Pictures() {
    // Besides returning the names, this fills m_PictureTexts, which the question check compares.
    // It therefore has to run before that check.
    std::set<std::string> names;
    const auto text = ReadText(MANIFEST);
    // Without a readable catalogue the set is empty, and neither the font nor the language words
    // are checked; a picture can then be present only as a PNG file.
    if (!text) return names;
    std::vector<engine::PictureCatalogue::Problem> problems;
    const engine::PictureCatalogue catalogue = engine::PictureCatalogue::Parse(*text, &problems);
    for (const auto& p : problems) c.Add(MANIFEST, p.Position, "picture-entry-valid", p.Reason);
    engine::PicturePainter painter;
    const std::string font =
        catalogue.FontPath().empty() ? engine::Resources::DEFAULT_PICTURE_FONT : catalogue.FontPath();
    // An unreadable font gives one violation and turns off the measuring below; otherwise every
    // text would be reported for the same cause.
    const bool canDraw = painter.LoadFile(font);
    if (!canDraw) c.Add(MANIFEST, "Font", "picture-font-readable", "the font \"" + font + "\" cannot be read");
    // A null painter still lets the words be parsed and compared with English, and skips only the
    // fitting test.
    CheckWords(catalogue, canDraw ? &painter : nullptr);
    for (const auto& [name, recipe] : catalogue.Entries()) {
      names.insert(name);
      m_PictureTexts[name] = recipe.Text;
      std::error_code ec;
      // An entry with a PNG file of its own is exempt from the fitting test, as is one without
      // text.
      const bool hasFile = fs::is_regular_file(fs::path(c.m_Dir) / ("Graphics/" + name + ".png"), ec);
      // A text height of 0 or less is the painter's sign that no acceptable size fits.
      if (canDraw && !hasFile && !recipe.Text.empty() && painter.TextHeight(recipe) <= 0.f)
        c.Add(MANIFEST, name, "picture-text-fits",
              "the text \"" + recipe.Text + "\" does not fit its " + std::to_string(recipe.Width) + "x" +
                  std::to_string(recipe.Height) + " picture at a legible size");
    }
    return names;
  }

  // Every language's words: readable, and each one that is a picture's text
  // fits that picture as legibly as the checker asks of the catalogue's own.
  void CheckWords(const engine::PictureCatalogue& catalogue, const engine::PicturePainter* painter) {
    std::error_code ec;
    bool anyTable = false;
    std::map<std::string, std::map<std::string, std::string>> tables;
    // The error code form does not throw on a missing or unreadable folder: the loop simply ends,
    // so content without a Strings folder gets no finding here.
    for (fs::directory_iterator it(fs::path(c.m_Dir) / "Strings", ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() != ".json") continue;
      // Set before the file is read, so even a broken language file makes the English table
      // compulsory below.
      anyTable = true;
      const std::string table = "Strings/" + it->path().stem().string();
      const auto text = ReadText(table);
      if (!text) continue;
      std::vector<InterfaceWords::Problem> problems;
      const auto words = InterfaceWords::ParseTable(*text, problems);
      for (const auto& p : problems) c.Add(table, p.Key, "words-readable", p.Reason);
      // Stored under the bare language code, the file name without its extension, which is how the
      // fallback language is looked up after the loop.
      tables[it->path().stem().string()] = words;
      if (!painter) continue;
      for (const auto& [key, word] : words)
        if (const engine::PictureRecipe* entry = catalogue.Find(key)) {
          // The copy keeps the picture's size and style and swaps only the text, so the
          // translation is measured under the same conditions as the original. An empty word is
          // not measured.
          engine::PictureRecipe drawn = *entry;
          drawn.Text = word;
          if (!word.empty() && painter->TextHeight(drawn) <= 0.f)
            c.Add(table, key, "words-fit",
                  "\"" + word + "\" does not fit the " + std::to_string(entry->Width) + "x" +
                      std::to_string(entry->Height) + " picture " + key + " at a legible size");
        }
    }
    // A translation names the numbers its English word names.
    if (const auto en = tables.find(InterfaceWords::FALLBACK_LANGUAGE); en != tables.end())
      for (const auto& [code, words] : tables) {
        // English is the reference, so it is not compared with itself.
        if (code == en->first) continue;
        std::vector<InterfaceWords::Problem> problems;
        InterfaceWords::CompareWithEnglish(en->second, words, problems);
        for (const auto& p : problems) c.Add("Strings/" + code, p.Key, "words-placeholders", p.Reason);
      }
    const std::string english = std::string("Strings/") + InterfaceWords::FALLBACK_LANGUAGE;
    if (anyTable && !fs::exists(fs::path(c.m_Dir) / (english + ".json"), ec))
      c.Add(english, "-", "words-english", "missing: every language falls back to the English words");
  }

  // A picture name must itself be a confined resource path (no leading '/',
  // no "..", no backslash, colon or NUL): the game looks it up under
  // "Graphics/" inside its resource roots and nowhere else.
  static bool PictureNameValid(const std::string& name) { return engine::Resources::IsConfinedPath(name); }

  // A picture counts as present by a catalogue entry or by a PNG file; either is enough. The name
  // is validated first because it is about to be joined to a folder path.
  bool PicturePresent(const std::set<std::string>& manifest, const std::string& name) {
    if (!PictureNameValid(name)) return false;
    if (manifest.count(name)) return true;
    std::error_code ec;
    return fs::is_regular_file(fs::path(c.m_Dir) / ("Graphics/" + name + ".png"), ec);
  }

  // Gives at most one violation per name: an invalid name is reported as such and not as missing
  // as well.
  void CheckPicture(const std::set<std::string>& manifest, const std::string& table, const std::string& pos,
                    const std::string& name) {
    if (!PictureNameValid(name))
      c.Add(table, pos, "picture-name-valid",
            "picture name \"" + name + "\" is not a path inside the content's Graphics folder");
    else if (!PicturePresent(manifest, name))
      c.Add(table, pos, "picture-present", "picture \"Graphics/" + name + "\" is missing");
  }

  // The layout comes first because its stage count sets how many records the ranges and diamonds
  // need. Pictures come before questions, and the tuning loads before the diamonds, which need the
  // spawn amounts. A table that failed to read is passed on as null, and the checks that depend on
  // it are skipped.
  void Run() {
    const Layout layout = CheckLayout();
    const auto ranges = ReadTable<QuizRangeDatas>(RANGE_TABLE);
    const auto questions = ReadTable<QuizQuestionDatas>(QUESTIONS_TABLE);
    const auto pictures = Pictures();
    if (questions) CheckQuestions(*questions, pictures);
    if (ranges) CheckRanges(*ranges, questions ? &*questions : nullptr, layout.maxStageCount);
    // Checked separately because no question has to name these pictures for them to be required.
    for (const char* name : FALLBACK_PICTURES)
      if (!PicturePresent(pictures, name))
        c.Add(MANIFEST, name, "picture-present", std::string("fallback picture \"Graphics/") + name + "\" is missing");
    CheckColors();
    const std::set<int32_t> amounts = CheckTuningLoads();
    CheckDiamonds(ranges ? &*ranges : nullptr, layout, amounts);
  }

  // The values the corridor length comes from (the rest of the file is the
  // stage content's check's).
  Layout CheckLayout() {
    Layout l;
    const engine::ContentFile file = Read(STAGE_LAYOUT, "tuning-readable", false);
    // The destructor reports on every way out of the method, the early return included. It is
    // declared after the file it refers to, so it is destroyed first and the reference is still
    // valid.
    struct ReportAtEnd {
      Impl& impl;
      const engine::ContentFile& file;
      ~ReportAtEnd() { impl.Report(STAGE_LAYOUT, file, "tuning-readable"); }
    } report{*this, file};
    const engine::ContentNode j = file.Root();
    if (!j.IsObject()) return l;
    // A failed read shows only as a new entry in the problem list, so the count before and after
    // decides. On failure the default stays in place and the result is false.
    auto value = [&](const char* key, float& out) {
      const size_t before = file.Problems().size();
      const float v = j.Number(key, -limits::MAX_DISTANCE, limits::MAX_DISTANCE);
      if (file.Problems().size() == before) out = v;
      return file.Problems().size() == before;
    };
    value("m_GenerateStartOffset", l.startOffset);
    value("m_GenerateInterval", l.interval);
    value("m_ToGoalInterval", l.toGoal);
    // The sign is tested only when the number was read, so a missing key is not also reported as a
    // length that is not positive.
    if (value("m_FloorTileLength", l.tileLength) && !(l.tileLength > 0.f))
      c.Add(STAGE_LAYOUT, "m_FloorTileLength", "tile-length-positive", "the floor tile length must be above 0");
    const size_t before = file.Problems().size();
    const int32_t max = j.Integer("m_MaxStageCount", 1, limits::MAX_STAGE_COUNT);
    if (file.Problems().size() == before) l.maxStageCount = max;
    return l;
  }

  // The text a picture shows (its catalogue entry's), folded to lower case;
  // a picture with a file only is known by its name.
  std::map<std::string, std::string> m_PictureTexts;
  // Makes pictures comparable by what the player sees: entries with the texts "Paris" and "PARIS"
  // both give "paris". A picture without text gives "file " plus its name, so a file called paris
  // is not mistaken for the word. Only the letters A to Z are folded; other bytes, such as those
  // of accented UTF-8 letters, stay as they are.
  std::string Shown(const std::string& name) const {
    const auto it = m_PictureTexts.find(name);
    std::string text = it == m_PictureTexts.end() || it->second.empty() ? "file " + name : it->second;
    for (char& ch : text)
      if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
    return text;
  }

  void CheckQuestions(const QuizQuestionDatas& catalogue, const std::set<std::string>& pictures) {
    // Question ID to the position of its first use. IDs must be unique across all genres and
    // difficulties, so the map spans the whole catalogue.
    std::map<int32_t, std::string> ids;
    std::map<std::string, std::string> asked;  // shown question text -> position
    const auto& genres = catalogue.QuizQuestionClassifiedDatas.QuizQuestionGenreDatas;
    for (size_t g = 0; g < genres.size(); ++g) {
      const auto& groups = genres[g].QuizQuestionDifficultDatas;
      for (size_t d = 0; d < groups.size(); ++d) {
        const auto& list = groups[d].QuizQuestionsDataList;
        for (size_t q = 0; q < list.size(); ++q) {
          const QuizQuestionData& question = list[q];
          ++c.m_QuestionCount;
          // A full position reads like
          // "QuizQuestionGenreDatas[0].QuizQuestionDifficultDatas[1].QuizQuestionsDataList[4] (ID
          // 17)".
          const std::string pos = At("QuizQuestionGenreDatas", g) + At(".QuizQuestionDifficultDatas", d) +
                                  At(".QuizQuestionsDataList", q) + " (ID " + std::to_string(question.ID) + ")";
          // A failed emplace leaves the first holder in the map, so each later duplicate is
          // reported against that first position.
          if (auto [it, fresh] = ids.emplace(question.ID, pos); !fresh)
            c.Add(QUESTIONS_TABLE, pos, "unique-question-id", "ID also used by " + it->second);
          // One of the answers is the correct one: AnswerCount 4 needs at least 3 wrong ones. The
          // size is made signed so that both sides compare as signed numbers.
          if (question.AnswerCount >= 2 && int64_t(question.InCorrectAnswers.size()) < question.AnswerCount - 1)
            c.Add(QUESTIONS_TABLE, pos, "enough-incorrect-answers",
                  std::to_string(question.InCorrectAnswers.size()) + " InCorrectAnswers for AnswerCount " +
                      std::to_string(question.AnswerCount));
          // The order matters below: index 0 is the question, 1 the correct answer, and the wrong
          // answers follow from 2.
          std::vector<std::string> names = {question.Question, question.CorrectAnswer};
          // Takes at most AnswerCount - 1 wrong answers: with AnswerCount 3 and five listed, the
          // first two are checked and the rest ignored. The second bound stops at the end of a
          // list that is too short, which was reported above.
          for (int32_t a = 0; a + 1 < question.AnswerCount && a < int32_t(question.InCorrectAnswers.size()); ++a)
            names.push_back(question.InCorrectAnswers[size_t(a)]);
          for (const std::string& name : names) CheckPicture(pictures, QUESTIONS_TABLE, pos, name);
          // Two questions asking the same thing, or a gate with the same answer twice
          // (a wrong answer equal to the correct one could never be told apart).
          if (auto [it, fresh] = asked.emplace(Shown(question.Question), pos); !fresh)
            c.Add(QUESTIONS_TABLE, pos, "unique-question-text", "the same question as " + it->second);
          std::set<std::string> answers;
          // Starts at 1 because the question may show the same text as an answer. The correct
          // answer goes in first, so a wrong answer that repeats it is the one reported, with its
          // own message.
          for (size_t a = 1; a < names.size(); ++a)
            if (!answers.insert(Shown(names[a])).second)
              c.Add(QUESTIONS_TABLE, pos, "answers-distinct",
                    a > 1 && Shown(names[a]) == Shown(names[1])
                        ? "the wrong answer \"" + names[a] + "\" shows the correct answer"
                        : "the answer \"" + names[a] + "\" is there twice");
        }
      }
    }
  }

  void CheckRanges(const QuizRangeDatas& ranges, const QuizQuestionDatas* catalogue, int32_t maxStageCount) {
    const auto& list = ranges.QuizRangeDataList;
    // The number of stages in the closing summary is the number of range records, whatever the
    // layout asks for.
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
      // Without a readable catalogue only the record and section counts can be judged.
      if (!catalogue) continue;
      const auto& genres = catalogue->QuizQuestionClassifiedDatas.QuizQuestionGenreDatas;
      // The weighted draw can give every genre with a positive weight, and genre
      // 0 always (a draw of exactly 0, or an empty weight list).
      std::vector<size_t> producible = {0};
      // Weights {0, 3, 0, 5} give the genres 0, 1 and 3.
      for (size_t g = 1; g < record.GenreWeightList.size(); ++g)
        if (record.GenreWeightList[g] > 0) producible.push_back(g);
      // A genre that does not exist is reported once per stage here; the section loop below then
      // skips it.
      for (size_t g : producible)
        if (g >= genres.size())
          c.Add(
              RANGE_TABLE, pos + At(".GenreWeightList", g), "genre-present",
              "genre " + std::to_string(g) + " is not in the catalogue (" + std::to_string(genres.size()) + " genres)");
      // Only sections that a gate uses are checked: 6 sections with QuestionCount 4 give 4, and 3
      // sections with QuestionCount 5 give 3. A negative count is raised to 0 first, as it would
      // turn into a huge unsigned number.
      const size_t used = std::min<size_t>(record.SectionDatas.size(), size_t(std::max(record.QuestionCount, 0)));
      for (size_t k = 0; k < used; ++k) {
        const SectionData& section = record.SectionDatas[k];
        const std::string spos = pos + At(".SectionDatas", k);
        // A difficulty of 1 or more selects by difficulty; with 0 or less the section selects by
        // its ID range instead.
        if (section.Difficult >= 1) {
          for (size_t g : producible) {
            if (g >= genres.size()) continue;
            const auto& groups = genres[g].QuizQuestionDifficultDatas;
            // The difficulty is used directly as an index into the genre's groups, so difficulty 3
            // needs at least four groups. Each genre that can be drawn must have a question there,
            // or that draw would find nothing.
            if (size_t(section.Difficult) >= groups.size())
              c.Add(RANGE_TABLE, spos, "difficulty-present",
                    "difficulty " + std::to_string(section.Difficult) + " is not in genre " + std::to_string(g));
            else if (groups[size_t(section.Difficult)].QuizQuestionsDataList.empty())
              c.Add(
                  RANGE_TABLE, spos, "section-has-candidate",
                  "genre " + std::to_string(g) + " has no question of difficulty " + std::to_string(section.Difficult));
          }
        } else {
          // An ID range looks through all genres and difficulties, and both of its ends count. One
          // matching question is enough; a range whose start lies above its end matches none.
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
    for (size_t i = 0; i < list.size(); ++i) {
      // Pairs each JSON key with its value, so that the finding can name the exact field, as in
      // "BackGroundColorDataList[2].FogColor".
      const std::pair<const char*, const std::string*> fields[] = {
          {"Color", &list[i].Color}, {"BuildingColor", &list[i].BuildingColor}, {"FogColor", &list[i].FogColor}};
      for (const auto& [key, value] : fields) {
        glm::vec4 parsed;
        // The parsed colour is thrown away; only the success of the parser used by the colour
        // loader matters.
        if (!engine::ParseHtmlColor(*value, parsed))
          c.Add(COLOR_TABLE, At("BackGroundColorDataList", i) + "." + key, "valid-colour",
                "\"" + *value + "\" is not an HTML colour");
      }
    }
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
      // Amounts below 1 ask for no pattern. Any other amount must equal the spawn amount of some
      // pattern exactly.
      for (size_t k = 0; k < amounts.size(); ++k)
        if (amounts[k] >= 1 && !patterns.count(amounts[k]))
          c.Add(DIAMOND_TABLE, pos + At(".DiamondAmountList", k), "diamond-pattern-for-amount",
                "no diamond pattern for amount " + std::to_string(amounts[k]));
      // The corridor length needs the range record of the same stage and a positive tile length.
      // The negated comparison also turns away a value that is not a number.
      if (!ranges || s >= ranges->QuizRangeDataList.size() || !(layout.tileLength > 0.f)) continue;
      // Same arithmetic as the corridor build, in single precision; the gate
      // count minus one is taken in 64 bits and the tile count is clamped
      // before it becomes an integer (a huge or non-finite length is no UB).
      const int64_t gates = ranges->QuizRangeDataList[s].QuestionCount;
      // With start offset 10, interval 20, goal distance 30, tile length 4 and 5 gates, the length
      // is 10 + 80 + 30 = 120, which makes 30 tiles. Terms are added one by one because rounding
      // in single precision depends on the order.
      float length = 0.f;
      length += layout.startOffset;
      length += layout.interval * float(gates - 1);
      length += layout.toGoal;
      const float ratio = length / layout.tileLength;
      // A ratio that is not a number fails both comparisons and becomes 0 tiles. Fractions are cut
      // off, so 30.9 gives 30.
      const int64_t tiles = ratio >= float(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                            : ratio > 0.f                                       ? int64_t(ratio)
                                                                                : 0;
      // Five tiles make a section and a started one counts in full: 30 tiles give 6 sections, 31
      // give 7. In 64 bits the addition cannot overflow even at the clamped maximum.
      const int64_t sections = (tiles + 4) / 5;
      if (int64_t(amounts.size()) < sections)
        c.Add(DIAMOND_TABLE, pos, "diamond-amount-per-section",
              std::to_string(amounts.size()) + " amounts for the " + std::to_string(sections) +
                  " corridor sections of stage " + std::to_string(s + 1));
    }
  }

  // The tuning assets loaded exactly as the game loads them; the spawn
  // amounts the diamond patterns offer.
  std::set<int32_t> CheckTuningLoads() {
    // Lives until the method returns, so it covers all four loads below.
    const engine::LogCapture quiet;  // the after-load steps' log lines are no findings
    const engine::Assets templates = KnownTemplates();
    std::set<int32_t> amounts;
    // The loaded asset is dropped at once; loading it is the test.
    LoadTuning(PLAYER_TABLE, [](const engine::ContentNode& j) {
      PlayerData asset;
      TuningLoader::LoadPlayerData(j, asset);
    });
    LoadTuning(MODEL_TABLE, [&](const engine::ContentNode& j) {
      ModelData asset;
      TuningLoader::LoadModelData(j, asset, templates);
    });
    LoadTuning(SOUND_TABLE, [](const engine::ContentNode& j) {
      SoundTable asset;
      TuningLoader::LoadSoundTable(j, asset);
    });
    LoadTuning(PATTERN_TABLE, [&](const engine::ContentNode& j) {
      DiamondPatternData asset;
      TuningLoader::LoadDiamondPatternData(j, asset, templates);
      // Reached only if the loader did not throw. Otherwise the set stays empty and the diamond
      // check finds no pattern for any amount of 1 or more.
      for (const DiamondSpawnPattern& p : asset.DiamondSpawnPatternList())
        if (p.SpawnAmount() >= 1) amounts.insert(p.SpawnAmount());
    });
    return amounts;
  }
};

ContentChecker::ContentChecker(std::string dir) : m_Dir(std::move(dir)) {}

void ContentChecker::Add(std::string table, std::string position, std::string rule, std::string detail) {
  m_Violations.push_back({std::move(table), std::move(position), std::move(rule), std::move(detail)});
}

// Clears the results first, so a repeated run does not add to the previous one. The worker is a
// temporary with an empty text map, so no picture texts carry over either.
void ContentChecker::Run() {
  m_Violations.clear();
  m_Warnings.clear();
  m_StageCount = m_QuestionCount = 0;
  Impl{*this, {}}.Run();
}

// Returns 0 when there are no violations and the extra check passes, otherwise 1. An empty dir
// selects the application's own content folder.
int RunContentCheck(const std::string& dir, std::ostream& out, const ExtraContentCheck& extra) {
  const std::string folder = dir.empty() ? engine::ApplicationPaths::ContentDir() : dir;
  ContentChecker checker(folder);
  checker.Run();
  for (const auto& v : checker.Violations())
    out << v.Table << " " << v.Position << ": " << v.Rule << ": " << v.Detail << "\n";
  for (const auto& w : checker.Warnings())
    out << "warning: " << w.Table << " " << w.Position << ": " << w.Rule << ": " << w.Detail << "\n";
  // The extra check runs even after violations, so that one call prints everything. Without such a
  // check this part counts as passed.
  const bool extraOk = !extra || extra(folder, out);
  // Covers a failure of the extra check alone, where a count of this checker's violations would
  // read 0.
  if (!extraOk && checker.Violations().empty()) {
    out << "content problems in " << folder << " (see above)\n";
    return 1;
  }
  if (checker.Violations().empty()) {
    out << "Content OK in " << folder << ": " << checker.StageCount() << " stages, " << checker.QuestionCount()
        << " questions\n";
    return 0;
  }
  // Counts only this checker's violations, not the problems that the extra check printed.
  out << checker.Violations().size() << " content rule violation(s) in " << folder << "\n";
  return 1;
}

}  // namespace game
