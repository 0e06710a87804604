// The shipped question catalogue read as a player sees it: every arithmetic
// question worked out again from its text, and the counts the stages rely on.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <optional>
#include <string>

#include "engine/resources/Resources.h"
#include "game/data/DataTableParser.h"
#include "game/data/QuizQuestionData.h"
#include "game/data/QuizQuestionsDataTable.h"

namespace {

// An exact number: numerator over a positive denominator.
struct Exact {
  int64_t N = 0, D = 1;
  // Divides out the common factor, so 12/100 becomes 3/25 and the products in chained sums stay
  // small. Since gcd(0, D) is D, zero becomes 0/1; only 0/0 has no factor and comes back as it is.
  Exact Norm() const {
    const int64_t g = std::gcd(N, D);
    return g ? Exact{N / g, D / g} : *this;
  }
  // Cross-multiplies, so unreduced values compare by worth: 1/2 equals 2/4 because 1 · 4 == 2 · 2.
  bool operator==(const Exact& o) const { return N * o.D == o.N * D; }
};
Exact operator+(Exact a, Exact b) { return Exact{a.N * b.D + b.N * a.D, a.D * b.D}.Norm(); }
Exact operator-(Exact a, Exact b) { return Exact{a.N * b.D - b.N * a.D, a.D * b.D}.Norm(); }
Exact operator*(Exact a, Exact b) { return Exact{a.N * b.N, a.D * b.D}.Norm(); }
std::optional<Exact> operator/(Exact a, Exact b) {
  if (b.N == 0) return std::nullopt;
  Exact r{a.N * b.D, a.D * b.N};
  // Dividing by a negative leaves the sign below the line; it moves to the numerator to keep D
  // positive, so 1/-2 becomes -1/2.
  if (r.D < 0) r = {-r.N, -r.D};
  return r.Norm();
}

// Reads "12", "0.25", "3/4" or "300,000"; nothing for anything else.
std::optional<Exact> Number(const std::string& text) {
  std::string t;
  for (char c : text)
    if (c != ',') t += c;
  // Each side of the slash goes through Number again. The division gives nothing for a zero
  // denominator, so "3/0" is refused and no Exact with D = 0 is made.
  if (const size_t slash = t.find('/'); slash != std::string::npos) {
    const auto a = Number(t.substr(0, slash)), b = Number(t.substr(slash + 1));
    return a && b ? *a / *b : std::nullopt;
  }
  if (t.empty() || t.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
  Exact e{0, 1};
  bool point = false;
  for (char c : t) {
    if (c == '.') {
      if (point) return std::nullopt;
      point = true;
      continue;
    }
    // Digits build one whole number, and each digit after the point also multiplies D by 10:
    // "0.25" gives 25/100, reduced to 1/4. No rounding can creep in.
    e.N = e.N * 10 + (c - '0');
    if (point) e.D *= 10;
  }
  return e.Norm();
}

// Works out a question such as "6 + 6 × 16 = ?", "20% of 60 = ?", "13² = ?",
// "√144 = ?" or "1/2 + 1/3 = ?": × and ÷ before + and −.
std::optional<Exact> WorkOut(std::string text) {
  // The size test runs first, because the unsigned subtraction after it would wrap for a text
  // shorter than the tail.
  const std::string tail = " = ?";
  if (text.size() <= tail.size() || text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
    return std::nullopt;
  text.resize(text.size() - tail.size());
  // Handled before the split, since "of" is not an operator below. The 5 skips "% of ": "20% of
  // 60" gives 20 · 60 / 100 = 12.
  if (const size_t of = text.find("% of "); of != std::string::npos) {
    const auto p = Number(text.substr(0, of)), n = Number(text.substr(of + 5));
    if (!p || !n) return std::nullopt;
    return *p * *n / Exact{100, 1};
  }
  // Terms and operators, split at the spaces.
  std::vector<std::string> parts;
  for (size_t at = 0; at <= text.size();) {
    const size_t space = text.find(' ', at);
    parts.push_back(text.substr(at, space == std::string::npos ? std::string::npos : space - at));
    if (space == std::string::npos) break;
    at = space + 1;
  }
  // Reads one operand. The root and power signs take several bytes in UTF-8, so they are matched
  // and cut off as strings, not as single characters.
  auto term = [](std::string t) -> std::optional<Exact> {
    const std::string root = "√", square = "²", cube = "³";
    if (t.rfind(root, 0) == 0) {
      const auto n = Number(t.substr(root.size()));
      if (!n || n->D != 1) return std::nullopt;
      // Tries whole roots upwards, so 144 stops at 12; a number that is not a perfect square gives
      // nothing instead of a rounded root.
      for (int64_t r = 0; r * r <= n->N; ++r)
        if (r * r == n->N) return Exact{r, 1};
      return std::nullopt;
    }
    int power = 1;
    if (t.size() > square.size() && t.compare(t.size() - square.size(), square.size(), square) == 0)
      power = 2, t.resize(t.size() - square.size());
    else if (t.size() > cube.size() && t.compare(t.size() - cube.size(), cube.size(), cube) == 0)
      power = 3, t.resize(t.size() - cube.size());
    const auto n = Number(t);
    if (!n) return std::nullopt;
    Exact r = *n;
    for (int k = 1; k < power; ++k) r = r * *n;
    return r;
  };
  // Operands sit at even positions and operators at odd ones, so a well-formed question has an odd
  // number of parts.
  if (parts.size() % 2 == 0) return std::nullopt;
  std::vector<Exact> sums;
  std::vector<int> signs;
  auto first = term(parts[0]);
  if (!first) return std::nullopt;
  Exact product = *first;
  int sign = 1;
  // × and ÷ change the running product at once, while + and − put it aside for the final sum. For
  // "6 + 6 × 16", 6 is put aside, the new product grows to 96, and the sum is 102.
  for (size_t i = 1; i + 1 < parts.size(); i += 2) {
    const std::string& op = parts[i];
    const auto next = term(parts[i + 1]);
    if (!next) return std::nullopt;
    if (op == "×") {
      product = product * *next;
    } else if (op == "÷") {
      const auto q = product / *next;
      if (!q) return std::nullopt;
      product = *q;
    } else if (op == "+" || op == "−") {
      // The finished product is stored with the sign that stood before it; the operator just read
      // belongs to the next product.
      sums.push_back(product), signs.push_back(sign);
      product = *next, sign = op == "+" ? 1 : -1;
    } else {
      return std::nullopt;
    }
  }
  // No operator follows the last product, so it is stored here or it would be missing from the
  // total.
  sums.push_back(product), signs.push_back(sign);
  Exact total{0, 1};
  for (size_t i = 0; i < sums.size(); ++i) total = signs[i] > 0 ? total + sums[i] : total - sums[i];
  return total;
}

}  // namespace

// The table holds entry names, not texts: each question and answer is looked up in the catalogue
// before it is read as a number.
TEST(ShippedQuestions, EveryArithmeticQuestionWorksOutToItsCorrectAnswerOnly) {
  // The reader itself, on two hand-made questions, so a broken reader cannot pass everything.
  EXPECT_EQ(WorkOut("6 + 6 × 16 = ?"), (Exact{102, 1}));
  EXPECT_EQ(WorkOut("1/2 + 1/3 = ?"), (Exact{5, 6}));
  EXPECT_EQ(WorkOut("20% of 60 = ?"), (Exact{12, 1}));
  EXPECT_EQ(WorkOut("√144 − 2³ = ?"), (Exact{4, 1}));
  EXPECT_EQ(WorkOut("Capital of Peru?"), std::nullopt);

  const auto text = engine::Resources::ReadText(game::QuizQuestionsDataTable::TABLE_PATH);
  ASSERT_TRUE(text);
  const auto table = game::DataTableParser::Parse<game::QuizQuestionDatas>("questions", *text);
  ASSERT_TRUE(table);
  const auto& catalogue = engine::Resources::Catalogue();
  // A missing entry yields a text that names it, so the failure message shows which name was not
  // found.
  auto shown = [&](const std::string& name) {
    const engine::PictureRecipe* r = catalogue.Find(name);
    return r ? r->Text : "(no entry " + name + ")";
  };
  const auto& arithmetic = table->QuizQuestionClassifiedDatas.QuizQuestionGenreDatas.at(0);
  int checked = 0;
  for (const auto& group : arithmetic.QuizQuestionDifficultDatas)
    for (const auto& q : group.QuizQuestionsDataList) {
      const std::string asked = shown(q.Question);
      const auto value = WorkOut(asked);
      ASSERT_TRUE(value) << "cannot work out \"" << asked << "\" (ID " << q.ID << ")";
      const auto correct = Number(shown(q.CorrectAnswer));
      ASSERT_TRUE(correct) << asked;
      EXPECT_EQ(*correct, *value) << asked << " is not " << shown(q.CorrectAnswer);
      // AnswerCount includes the correct answer: a count of 4 checks wrong answers 0 to 2.
      for (int32_t a = 0; a + 1 < q.AnswerCount; ++a) {
        const auto wrong = Number(shown(q.InCorrectAnswers.at(size_t(a))));
        ASSERT_TRUE(wrong) << asked;
        // Compared by value, so a wrong answer of 2/4 would be caught beside a correct 1/2.
        EXPECT_FALSE(*wrong == *value) << asked << ": the wrong answer " << shown(q.InCorrectAnswers[size_t(a)])
                                       << " is right too";
      }
      ++checked;
    }
  // Without this, a table with no arithmetic questions would pass unchecked.
  EXPECT_GT(checked, 0);
}
