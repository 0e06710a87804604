#include "game/data/InterfaceWords.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace game {
namespace {

struct State {
  std::string Language = InterfaceWords::FALLBACK_LANGUAGE;
  std::map<std::string, std::string> Chosen, English;
};
State& S() {
  static State s;
  return s;
}

std::map<std::string, std::string> ReadTable(const std::string& code) {
  const auto text = engine::Resources::ReadText("Strings/" + code);
  if (!text) return {};
  std::vector<InterfaceWords::Problem> problems;
  auto table = InterfaceWords::ParseTable(*text, problems);
  for (const auto& p : problems) engine::Log::Warning("Strings/" + code + ": " + p.Key + ": " + p.Reason);
  return table;
}

}  // namespace

std::map<std::string, std::string> InterfaceWords::ParseTable(const std::string& text, std::vector<Problem>& problems) {
  std::map<std::string, std::string> table;
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    problems.push_back({"-", "not a JSON object of texts"});
    return table;
  }
  for (const auto& [key, value] : j.items()) {
    if (!value.is_string()) {
      problems.push_back({key, "not a text"});
      continue;
    }
    std::string word = value.get<std::string>();
    if (word.size() > MAX_WORD_LENGTH) {
      problems.push_back({key, "longer than " + std::to_string(MAX_WORD_LENGTH) + " bytes"});
      continue;
    }
    table.emplace(key, std::move(word));
  }
  return table;
}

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
        break;
      }
  State& s = S();
  s.English = ReadTable(FALLBACK_LANGUAGE);
  s.Language = FALLBACK_LANGUAGE;
  s.Chosen.clear();
  if (!wanted.empty() && wanted != FALLBACK_LANGUAGE) {
    s.Chosen = ReadTable(wanted);
    if (s.Chosen.empty()) {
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

const std::string& InterfaceWords::Language() { return S().Language; }

std::string InterfaceWords::Get(const std::string& key, const std::string& fallback) {
  const State& s = S();
  if (const auto it = s.Chosen.find(key); it != s.Chosen.end()) return it->second;
  if (const auto it = s.English.find(key); it != s.English.end()) return it->second;
  return fallback;
}

}  // namespace game
