#pragma once
// The interface's words in the player's language: one table per language,
// "Strings/<code>" in the content (a flat JSON object of texts, keyed by the
// interface picture's name, "ui_tap_to_play", or by a word's own key,
// "hud_stage"). Choose picks the language once at start: the given code, else
// the system locale (LC_ALL, LC_MESSAGES, LANG), else English; a language
// without a table falls back to English. Get looks a word up in the chosen
// table, then in English, then gives the fallback. A word with numbers in it
// names them in braces ("RIGHT FIRST TIME {right}/{gates}"), so a language
// puts them where it says them; Fill puts the numbers in, and a translation
// must name the same ones as its English word. The pictures the game draws
// from the picture catalogue take their text from here when the table has
// their name. A broken table is content the game does not play (see
// ProblemLines). Main thread.
#include <map>
#include <string>
#include <vector>

namespace game {

class InterfaceWords {
 public:
  static constexpr const char* FALLBACK_LANGUAGE = "en";
  static constexpr size_t MAX_WORD_LENGTH = 200;

  // Chooses the language (code empty: from the environment) and reads its table.
  // Returns the language in use.
  static std::string Choose(const std::string& code);
  // The two-letter language of a locale name ("fr_FR.UTF-8" -> "fr"; "C" -> "").
  static std::string LanguageOfLocale(const std::string& locale);
  static const std::string& Language();

  static std::string Get(const std::string& key, const std::string& fallback);
  // Whether the English table has key (every word the interface shows must).
  static bool HasEnglish(const std::string& key);

  // pattern with each "{name}" of values replaced by its value; other braces stay.
  static std::string Fill(const std::string& pattern, const std::vector<std::pair<std::string, std::string>>& values);
  // The "{name}" placeholders of a word, sorted.
  static std::vector<std::string> Placeholders(const std::string& word);

  struct Problem {
    std::string Key, Reason;
  };
  // A table's words, read through the content reader; problems (a value that
  // is no text or too long, a file that is no JSON object) go to problems.
  static std::map<std::string, std::string> ParseTable(const std::string& text, std::vector<Problem>& problems);
  // A translation's words against the English ones: each word naming other
  // placeholders than its English word is a problem.
  static void CompareWithEnglish(const std::map<std::string, std::string>& english,
                                 const std::map<std::string, std::string>& words, std::vector<Problem>& problems);
  // The languages with a table in the content.
  static std::vector<std::string> Languages();
  // What was wrong with the tables at the last Choose, one line each naming the
  // file ("Strings/fr.json: ui_wrong: expected a text, found 7"). Every table in the content
  // is read, the chosen one or not, so that the game refuses what the content
  // check refuses.
  static const std::vector<std::string>& ProblemLines();
};

}  // namespace game
