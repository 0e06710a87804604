/*
 * Turns a CSV of questions into the catalogue, stage ranges and drawn pictures that the quiz plays
 * from. Parse splits the bytes into records, checks each one and keeps questions only if nothing
 * at all was wrong. Catalogue and AddPictures then walk the same questions and meet through shared
 * picture names built from line numbers. One process-wide pointer holds the pack in play;
 * SetCurrent swaps it together with its pictures, and the file name functions read it to choose
 * where progress and records go.
 */
#include "game/data/QuestionPack.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "engine/core/FileText.h"
#include "engine/resources/ApplicationPaths.h"
#include "engine/resources/HtmlColor.h"
#include "engine/resources/Resources.h"
#include "game/data/SaveDataManager.h"

namespace game {
namespace {

// The look of a pack's pictures: the shipped questions' and answers' cards.
constexpr const char* QUESTION_BACKGROUND = "#FFE08A";
constexpr const char* QUESTION_FOREGROUND = "#3A2A00";
constexpr const char* ANSWER_BACKGROUND = "#FFFFFF";
constexpr const char* ANSWER_FOREGROUND = "#1E1E1E";
constexpr int32_t QUESTION_WIDTH = 1024, ANSWER_WIDTH = 512, PICTURE_HEIGHT = 384;

// Parse tests legibility on the same card that AddPictures later registers, so size or colour
// changes here apply to both the check and the drawn picture.
engine::PictureRecipe Card(std::string name, std::string text, bool question) {
  engine::PictureRecipe r;
  r.Name = std::move(name);
  r.Text = std::move(text);
  engine::ParseHtmlColor(question ? QUESTION_BACKGROUND : ANSWER_BACKGROUND, r.Background);
  engine::ParseHtmlColor(question ? QUESTION_FOREGROUND : ANSWER_FOREGROUND, r.Foreground);
  r.Width = question ? QUESTION_WIDTH : ANSWER_WIDTH;
  r.Height = PICTURE_HEIGHT;
  return r;
}

std::string QuestionPicture(int32_t line) {
  return std::string(QuestionPack::PICTURE_PREFIX) + "q" + std::to_string(line);
}
std::string AnswerPicture(int32_t line, size_t k) {
  return std::string(QuestionPack::PICTURE_PREFIX) + "a" + std::to_string(line) + "_" + std::to_string(k);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool IsUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = (unsigned char)s[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    // The lead byte's high bits tell how many bytes follow: 0xE2 >> 4 is 14, so two more. A
    // continuation byte in lead position matches none and gives -1.
    const int extra = (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= s.size()) return false;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three following
    // bytes.
    uint32_t cp = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto c = (unsigned char)s[i + size_t(k)];
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // The smallest code point that needs each length, indexed by extra. The bytes C0 80 decode to
    // 0, below 0x80, and are refused as overlong.
    const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += size_t(extra) + 1;
  }
  return true;
}

// Strips spaces and tabs only, so a line break at the edge of a quoted field stays. Text made up
// of blanks becomes empty, which Parse relies on to spot missing fields.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  const size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// Folds ASCII letters only: "PARIS" equals "paris", while "É" and "é" stay different. The other
// bytes pass through, so UTF-8 text remains valid.
std::string Folded(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// Counts bytes, not characters: beyond 40, the first 37 and three dots make exactly 40.
std::string Quoted(const std::string& s) { return "\"" + (s.size() > 40 ? s.substr(0, 37) + "..." : s) + "\""; }

// Line is where the record starts, since a quoted field may run over several lines.
struct Record {
  int32_t Line = 0;
  std::vector<std::string> Fields;
};

// RFC 4180 records: commas between fields, CRLF or LF between records, a
// field in double quotes may hold commas, line breaks and doubled quotes.
// Stops at the first malformed record (an unclosed quote, a quote inside an
// unquoted field) with a problem naming its line, and after maxRecords.
std::vector<Record> SplitRecords(const std::string& text, size_t maxRecords,
                                 std::vector<QuestionPack::Problem>& problems) {
  std::vector<Record> records;
  int32_t line = 1;
  size_t i = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;  // a byte order mark
  while (i < text.size() && records.size() < maxRecords) {
    Record record;
    record.Line = line;
    std::string field;
    bool done = false;
    // Each turn reads one field. A comma always starts another turn, even at the end of the text,
    // so "a,b," gives three fields, the last one empty.
    while (!done) {
      if (i < text.size() && text[i] == '"') {
        // Kept because line moves on with each break inside the quotes; an unclosed quote is
        // reported where it opened, not at the end of the file.
        const int32_t opened = line;
        ++i;
        bool closed = false;
        while (i < text.size()) {
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          if (text[i] == '\n') ++line;
          field += text[i++];
        }
        if (!closed) {
          problems.push_back({opened, "a quoted field is never closed"});
          return records;
        }
        if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
          problems.push_back({line, "text after a closing quote (a quote inside a field is written \"\")"});
          return records;
        }
      } else {
        while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
          if (text[i] == '"') {
            problems.push_back({line, "a quote inside an unquoted field (quote the whole field)"});
            return records;
          }
          field += text[i++];
        }
      }
      record.Fields.push_back(std::move(field));
      field.clear();
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      if (i < text.size() && text[i] == '\r') ++i;
      if (i < text.size() && text[i] == '\n') ++i, ++line;
      done = true;
    }
    // Blank lines are dropped here but have already been counted, so later records keep their true
    // line numbers. They don't use up maxRecords either.
    const bool blank = record.Fields.size() == 1 && Trim(record.Fields[0]).empty();
    if (!blank) records.push_back(std::move(record));
  }
  return records;
}

// Returns a reference so that SetCurrent can assign through it. The pointer starts null, meaning
// the shipped questions.
std::shared_ptr<const QuestionPack>& CurrentPack() {
  static std::shared_ptr<const QuestionPack> pack;
  return pack;
}

}  // namespace

namespace {

// "pack-" and the pack's name kept to letters, digits, '-' and '_', so it is
// one plain file name that never holds a '.'.
std::string PackFileStem(const std::string& name) {
  std::string safe;
  for (char c : name) safe += (std::isalnum((unsigned char)c) || c == '-' || c == '_') ? c : '_';
  return "pack-" + safe;
}

}  // namespace

// Collects as many problems as it can in one pass instead of stopping at the first bad line; only
// an oversized file or one without records returns early. Callers must judge by problems, since
// the returned pack carries its name even when refused.
QuestionPack QuestionPack::Parse(const std::string& name, const std::string& bytes, std::vector<Problem>& problems) {
  QuestionPack pack;
  pack.m_Name = name;
  if (PackFileStem(name) + ".json" == CHOICE_FILE)
    problems.push_back({0, "a pack cannot be called \"" + name + "\": its progress would take the place of " +
                               std::string(CHOICE_FILE) + "; give the file another name"});
  if (bytes.size() > MAX_BYTES) {
    problems.push_back({0, "the file is larger than " + std::to_string(MAX_BYTES / (1024 * 1024)) + " MB"});
    return pack;
  }
  // The header, at most MAX_QUESTIONS questions, and one more to tell there are too many.
  const std::vector<Record> records = SplitRecords(bytes, size_t(MAX_QUESTIONS) + 2, problems);
  // A first record that is malformed also leaves no records, but SplitRecords has then already
  // said why, so "empty" is reported only when nothing else was.
  if (records.empty()) {
    if (problems.empty())
      problems.push_back({0, "the file is empty (it needs the header " + std::string(HEADER) + ")"});
    return pack;
  }
  // Cells are trimmed and folded before joining, so "Question , Correct,..." passes as well as the
  // exact header.
  std::string header;
  for (size_t f = 0; f < records[0].Fields.size(); ++f) header += (f ? "," : "") + Folded(Trim(records[0].Fields[f]));
  if (header != HEADER)
    problems.push_back({records[0].Line, "the first line must be the header " + std::string(HEADER)});
  // With 2,001 questions the split returns 2,002 records, one above the 2,001 allowed with the
  // header. The surplus record gives the line to report and is not checked itself.
  if (records.size() > size_t(MAX_QUESTIONS) + 1)
    problems.push_back({records.back().Line, "more than " + std::to_string(MAX_QUESTIONS) + " questions"});

  const auto painter = engine::Resources::Painter();
  // Without a painter every text counts as legible, so the length checks below find nothing.
  auto legible = [&](const std::string& text, bool question) {
    return !painter || painter->IsLegible(Card("", text, question));
  };
  std::map<std::string, int32_t> seen;  // folded question text -> line
  const size_t last = std::min(records.size(), size_t(MAX_QUESTIONS) + 1);
  for (size_t r = 1; r < last; ++r) {
    const Record& rec = records[r];
    auto problem = [&](std::string reason) { problems.push_back({rec.Line, std::move(reason)}); };
    if (rec.Fields.size() != 5) {
      problem(std::to_string(rec.Fields.size()) + " columns; a line has 5 (" + HEADER + ")");
      continue;
    }
    // Checked before the texts are used, so that trimming, folding and the painter see valid UTF-8
    // only. One bad field skips the whole line.
    bool utf8 = true;
    for (const std::string& f : rec.Fields) utf8 = utf8 && IsUtf8(f);
    if (!utf8) {
      problem("not UTF-8 text (save the file as UTF-8)");
      continue;
    }
    Question q;
    q.Line = rec.Line;
    q.Text = Trim(rec.Fields[0]);
    q.Correct = Trim(rec.Fields[1]);
    // Empty wrong answers are left out and the rest close up: with wrong2 empty, wrong3 becomes
    // the second entry of Wrong.
    for (size_t f = 2; f < 5; ++f)
      if (std::string w = Trim(rec.Fields[f]); !w.empty()) q.Wrong.push_back(std::move(w));
    // Comparing the count at the end shows whether this line added a problem, without a flag in
    // each check.
    const size_t before = problems.size();
    if (q.Text.empty()) problem("the question is empty");
    if (q.Correct.empty()) problem("the correct answer is empty");
    if (Trim(rec.Fields[2]).empty()) problem("wrong1 is empty (a question needs at least one wrong answer)");
    std::vector<std::string> answers = {q.Correct};
    answers.insert(answers.end(), q.Wrong.begin(), q.Wrong.end());
    // Compares each pair once, the correct answer included, so "Paris" and "paris" clash. Empty
    // answers are passed over, as they have their own message.
    for (size_t a = 0; a < answers.size(); ++a)
      for (size_t b = a + 1; b < answers.size(); ++b)
        if (!answers[a].empty() && Folded(answers[a]) == Folded(answers[b]))
          problem("the answer " + Quoted(answers[b]) + " is there twice");
    if (!q.Text.empty() && !legible(q.Text, true)) problem("the question is too long to draw legibly");
    for (const std::string& a : answers)
      if (!a.empty() && !legible(a, false)) problem("the answer " + Quoted(a) + " is too long to draw legibly");
    if (!q.Text.empty()) {
      // emplace leaves an existing entry alone, so a third copy also points to the first line that
      // asked the question.
      if (auto [it, fresh] = seen.emplace(Folded(q.Text), q.Line); !fresh)
        problem("the same question as line " + std::to_string(it->second));
    }
    if (problems.size() == before) pack.m_Questions.push_back(std::move(q));
  }
  if (problems.empty() && pack.m_Questions.empty()) problems.push_back({0, "no questions after the header"});
  // A single problem empties the pack, including questions that passed their own checks.
  if (!problems.empty()) pack.m_Questions.clear();
  std::stable_sort(problems.begin(), problems.end(),
                   [](const Problem& a, const Problem& b) { return a.Line < b.Line; });
  return pack;
}

QuestionPack QuestionPack::ReadFile(const std::string& path, std::vector<Problem>& problems) {
  engine::FileText::Result file = engine::FileText::Read(path, MAX_BYTES);
  if (!file.Text) {
    problems.push_back({0, file.Error});
    QuestionPack none;
    none.m_Name = std::filesystem::path(path).stem().string();
    return none;
  }
  return Parse(std::filesystem::path(path).stem().string(), *file.Text, problems);
}

// Errors go to ec instead of throwing, so a missing folder gives an empty list. The extension must
// be ".csv" in lower case, and a folder with such a name is left out.
std::vector<std::string> QuestionPack::InstalledFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::path(engine::ApplicationPaths::PersistentDir()) / FOLDER;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".csv" && it->is_regular_file(ec)) files.push_back(it->path().string());
  std::sort(files.begin(), files.end());
  return files;
}

QuizQuestionDatas QuestionPack::Catalogue() const {
  QuizQuestionDatas root;
  auto& groups = root.QuizQuestionClassifiedDatas.QuizQuestionGenreDatas.emplace_back().QuizQuestionDifficultDatas;
  // Positions serve as difficulties, so four groups are made and the loop starts at 1, leaving
  // group 0 as an empty placeholder.
  groups.resize(4);
  for (int32_t g = 1; g <= 3; ++g) {
    auto& list = groups[size_t(g)].QuizQuestionsDataList;
    list.reserve(m_Questions.size());
    for (const Question& q : m_Questions) {
      QuizQuestionData d;
      d.ID = q.Line;
      d.Difficult = g;
      d.Question = QuestionPicture(q.Line);
      // With one wrong answer, group 3 asks for min(4, 2) = 2 answers; with three wrong ones, it
      // gets 4. InCorrectAnswers still lists every wrong answer, even when fewer are asked for.
      d.AnswerCount = std::min(g + 1, int32_t(q.Wrong.size()) + 1);
      d.CorrectAnswer = AnswerPicture(q.Line, 0);
      for (size_t k = 0; k < q.Wrong.size(); ++k) d.InCorrectAnswers.push_back(AnswerPicture(q.Line, k + 1));
      list.push_back(std::move(d));
    }
  }
  return root;
}

// Works on a copy. The single weight matches the one genre of Catalogue, and the clamp turns
// difficulty 0 into 1, because group 0 has no questions to draw.
QuizRangeDatas QuestionPack::Ranges(const QuizRangeDatas& shipped) {
  QuizRangeDatas ranges = shipped;
  for (QuizRangeData& stage : ranges.QuizRangeDataList) {
    stage.GenreWeightList = {1};
    for (SectionData& section : stage.SectionDatas) section.Difficult = std::clamp(section.Difficult, 1, 3);
  }
  return ranges;
}

void QuestionPack::AddPictures() const {
  for (const Question& q : m_Questions) {
    engine::Resources::AddPictureRecipe(Card(QuestionPicture(q.Line), q.Text, true));
    engine::Resources::AddPictureRecipe(Card(AnswerPicture(q.Line, 0), q.Correct, false));
    for (size_t k = 0; k < q.Wrong.size(); ++k)
      engine::Resources::AddPictureRecipe(Card(AnswerPicture(q.Line, k + 1), q.Wrong[k], false));
  }
}

std::shared_ptr<const QuestionPack> QuestionPack::Current() { return CurrentPack(); }

// The old pack's pictures go first, as two packs can use the same names for different texts. The
// new ones are added before the move, which leaves pack null.
void QuestionPack::SetCurrent(std::shared_ptr<const QuestionPack> pack) {
  engine::Resources::ClearAddedPictures();
  if (pack) pack->AddPictures();
  CurrentPack() = std::move(pack);
}

std::string QuestionPack::ProgressFileName() {
  const auto& pack = CurrentPack();
  return pack ? PackFileStem(pack->Name()) + ".json" : SaveDataManager::SAVE_FILE_NAME;
}

// The '.' before "records" keeps it apart from every pack's progress file (a
// pack named "x-records" saves to pack-x-records.json).
std::string QuestionPack::RecordsFileName(const std::string& shipped) {
  const auto& pack = CurrentPack();
  return pack ? PackFileStem(pack->Name()) + ".records.json" : shipped;
}

}  // namespace game
