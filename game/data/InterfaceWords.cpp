/*
 * Reads the interface word tables from the Strings folders, picks a language and answers look-ups
 * by key. Choose fills one state shared by the whole process, and Get, HasEnglish, Language and
 * ProblemLines read from it, so until Choose has run they know no words. A look-up tries the
 * chosen language, then English, then the caller's own text.
 */
#include "game/data/InterfaceWords.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/resources/ContentReader.h"
#include "engine/resources/Resources.h"

namespace game {
namespace {

// Chosen stays empty while the fallback language plays; Get then goes on to English.
struct State {
  std::string Language = InterfaceWords::FALLBACK_LANGUAGE;
  std::map<std::string, std::string> Chosen, English;
  std::vector<std::string> Problems;
};
State& S() {
  static State s;
  return s;
}

void AddLines(const std::string& code, const std::vector<InterfaceWords::Problem>& problems,
              std::vector<std::string>& lines) {
  for (const auto& p : problems) lines.push_back("Strings/" + code + ".json: " + p.Key + ": " + p.Reason);
}

}  // namespace

// Each entry stands alone: a bad one is reported and left out, and the others are still returned.
std::map<std::string, std::string> InterfaceWords::ParseTable(const std::string& text, std::vector<Problem>& problems) {
  std::map<std::string, std::string> table;
  const engine::ContentFile file("", text, engine::ContentMode::CollectAll);
  const engine::ContentNode root = file.Root();
  // Text that is not JSON already has its parse problem; this message is for valid JSON of another
  // kind, such as a list.
  if (file.IsParsed() && !root.IsObject()) file.Fail("-", "expected an object of texts");
  for (const std::string& key : root.Keys()) {
    // In CollectAll mode Text does not throw, so a grown problem count is what shows that the
    // value was refused.
    const size_t before = file.Problems().size();
    std::string word = root.Text(key, MAX_WORD_LENGTH);
    if (file.Problems().size() == before) table.emplace(key, std::move(word));
  }
  for (const engine::ContentError& e : file.Problems()) problems.push_back({e.Key(), e.Reason()});
  return table;
}

// Reports translations whose placeholders differ from the English ones, without removing them from
// the table. Keys that English lacks are passed over.
void InterfaceWords::CompareWithEnglish(const std::map<std::string, std::string>& english,
                                        const std::map<std::string, std::string>& words,
                                        std::vector<Problem>& problems) {
  for (const auto& [key, word] : words) {
    const auto it = english.find(key);
    if (it == english.end()) continue;
    const std::vector<std::string> wanted = Placeholders(it->second);
    // Both lists are sorted, so a translation may reorder its placeholders, but repeats count: {n}
    // twice does not match {n} once.
    if (Placeholders(word) == wanted) continue;
    std::string names;
    for (const std::string& n : wanted) names += (names.empty() ? "{" : ", {") + n + "}";
    problems.push_back(
        {key, "expected the placeholders of the English word (" + (names.empty() ? std::string("none") : names) + ")"});
  }
}

std::vector<std::string> InterfaceWords::Placeholders(const std::string& word) {
  std::vector<std::string> names;
  // The search resumes right after the opening brace, not after the closing one: in "{a {b}" the
  // first try gives "a {b", which is not plain, and the second finds b.
  for (size_t open = word.find('{'); open != std::string::npos; open = word.find('{', open + 1)) {
    const size_t close = word.find('}', open + 1);
    if (close == std::string::npos) break;
    const std::string name = word.substr(open + 1, close - open - 1);
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(),
                                                    [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    if (plain) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Works in one pass from left to right and does not scan inserted values again, so a value that
// itself holds "{n}" appears as it stands. With n given as 3, "{n} left" becomes "3 left"; a name
// without a value is copied with its braces.
std::string InterfaceWords::Fill(const std::string& pattern,
                                 const std::vector<std::pair<std::string, std::string>>& values) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size();) {
    bool replaced = false;
    if (pattern[i] == '{')
      for (const auto& [name, value] : values)
        if (pattern.compare(i + 1, name.size(), name) == 0 && i + 1 + name.size() < pattern.size() &&
            pattern[i + 1 + name.size()] == '}') {
          out += value;
          // Steps over the name and its two braces, 3 characters for {n}.
          i += name.size() + 2;
          replaced = true;
          break;
        }
    if (!replaced) out += pattern[i++];
  }
  return out;
}

// Keeps the leading letters in lower case: "de_DE.UTF-8" gives "de". "C" and "POSIX" have 1 and 5
// letters, so they give an empty code, which Choose treats as no wish.
std::string InterfaceWords::LanguageOfLocale(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    if (!std::isalpha((unsigned char)c)) break;
    code += char(std::tolower((unsigned char)c));
  }
  return code.size() == 2 || code.size() == 3 ? code : std::string();
}

std::vector<std::string> InterfaceWords::Languages() {
  std::vector<std::string> codes;
  for (const std::string& root : engine::Resources::Roots()) {
    std::error_code ec;
    // A root without a Strings folder sets ec, which ends its loop at once and leaves the other
    // roots to be listed.
    for (std::filesystem::directory_iterator it(std::filesystem::path(root) / "Strings", ec), end; !ec && it != end;
         it.increment(ec))
      if (it->path().extension() == ".json") codes.push_back(it->path().stem().string());
  }
  return codes;
}

std::string InterfaceWords::Choose(const std::string& code) {
  std::string wanted = code;
  if (wanted.empty())
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
      if (const char* v = std::getenv(name); v && *v) {
        wanted = LanguageOfLocale(v);
        // The first variable that is set decides even if it names no language: with LC_ALL as "C",
        // LANG is not looked at.
        break;
      }
  State& s = S();
  // Everything from an earlier call is dropped, so switching language leaves no old words or
  // problems behind.
  s.Problems.clear();
  s.English.clear();
  s.Chosen.clear();
  s.Language = FALLBACK_LANGUAGE;
  // Every table is read, so that a broken one is found whichever language plays.
  const std::vector<std::string> tables = Languages();
  if (!tables.empty() && std::find(tables.begin(), tables.end(), FALLBACK_LANGUAGE) == tables.end())
    s.Problems.push_back(std::string("Strings/") + FALLBACK_LANGUAGE +
                         ".json: missing: every language falls back to the English words");
  // Translations wait here until all tables are read, because the comparison needs the English
  // words and the folder may list them last.
  std::map<std::string, std::map<std::string, std::string>> translations;
  for (const std::string& table : tables) {
    const auto text = engine::Resources::ReadText("Strings/" + table);
    if (!text) {
      s.Problems.push_back("Strings/" + table + ".json: cannot be read");
      continue;
    }
    std::vector<Problem> problems;
    auto words = ParseTable(*text, problems);
    AddLines(table, problems, s.Problems);
    if (table == FALLBACK_LANGUAGE)
      s.English = std::move(words);
    else
      translations[table] = std::move(words);
  }
  for (auto& [table, words] : translations) {
    std::vector<Problem> problems;
    CompareWithEnglish(s.English, words, problems);
    AddLines(table, problems, s.Problems);
    if (table == wanted) s.Chosen = std::move(words);
  }
  if (!wanted.empty() && wanted != FALLBACK_LANGUAGE) {
    if (s.Chosen.empty()) {
      // An empty Chosen means the table is absent, unreadable or without a usable word. Only a
      // language asked for by code is warned about; one taken from the locale falls back quietly.
      if (!code.empty()) engine::Log::Warning("No interface words for the language \"" + wanted + "\"; English it is");
    } else {
      s.Language = wanted;
    }
  }
  // The pictures drawn from text take their words from the tables.
  engine::Resources::SetDrawnTextSource(
      [](const std::string& name, const std::string& text) { return Get(name, text); });
  return s.Language;
}

bool InterfaceWords::HasEnglish(const std::string& key) { return S().English.count(key) != 0; }

// Refers to the shared state, so the text behind it changes with the next Choose.
const std::string& InterfaceWords::Language() { return S().Language; }

const std::vector<std::string>& InterfaceWords::ProblemLines() { return S().Problems; }

// Returns a copy, which outlives a later change of language.
std::string InterfaceWords::Get(const std::string& key, const std::string& fallback) {
  const State& s = S();
  if (const auto it = s.Chosen.find(key); it != s.Chosen.end()) return it->second;
  if (const auto it = s.English.find(key); it != s.English.end()) return it->second;
  return fallback;
}

}  // namespace game
