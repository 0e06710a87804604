// The one reader of authored files: its bounds, its one error format, its
// collect-all mode, and the inputs that used to take a reader down.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/ContentReader.h"

namespace engine {
namespace {

// Parsing and reading both stand inside the try, so a refusal by either comes back as its full
// message. Empty text means that nothing was thrown.
std::string ErrorOf(const std::string& text, void (*read)(const ContentNode&)) {
  try {
    const ContentFile file("Tuning/Test.json", text);
    read(file.Root());
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

TEST(ContentReaderTest, EachGetterHoldsItsBoundsAndNamesFileKeyAndReason) {
  struct Case {
    const char* text;
    void (*read)(const ContentNode&);
    const char* error;  // empty: accepted
  };
  // Number accepts its upper bound (5 in 0 to 5), while Positive leaves 0 out. A whole number is
  // judged before it is narrowed: 18446744073709551615 is 2^64 - 1 and would turn into -1 as a
  // signed 64-bit value, which lies inside -5 to 5. The value true is refused although it would
  // pass as 1. Keys are paths such as a.b or a[0].b, and "-" stands for the root.
  const Case cases[] = {
      {R"({"a": 5})", [](const ContentNode& n) { n.Number("a", 0.f, 5.f); }, ""},
      {R"({"a": 5.5})", [](const ContentNode& n) { n.Number("a", 0.f, 5.f); },
       "Tuning/Test.json: a: expected a number from 0 to 5, found 5.5"},
      {R"({"a": 0})", [](const ContentNode& n) { n.Positive("a", 9.f); },
       "Tuning/Test.json: a: expected a number above 0 up to 9, found 0"},
      {R"({"a": 2147483647})", [](const ContentNode& n) { n.Count("a", 100); },
       "Tuning/Test.json: a: expected a whole number from 0 to 100, found 2147483647"},
      {R"({"a": -1})", [](const ContentNode& n) { n.Count("a", 100); },
       "Tuning/Test.json: a: expected a whole number from 0 to 100, found -1"},
      {R"({"a": 18446744073709551615})", [](const ContentNode& n) { n.Integer("a", -5, 5); },
       "Tuning/Test.json: a: expected a whole number from -5 to 5, found 18446744073709551615"},
      {R"({"a": true})", [](const ContentNode& n) { n.Integer("a", 0, 1); },
       "Tuning/Test.json: a: expected a whole number from 0 to 1, found true"},
      {R"({"a": "#12"})", [](const ContentNode& n) { n.Color("a"); },
       "Tuning/Test.json: a: expected an HTML colour, found \"#12\""},
      {R"({"a": {"b": [1, 2]}})", [](const ContentNode& n) { n.Object("a").Vec3("b", 0.f, 1.f); },
       "Tuning/Test.json: a.b: expected 3 numbers, found an array of 2"},
      {R"({"a": [{}, {"b": 1}]})", [](const ContentNode& n) { n.List("a", 5)[0].Flag("b"); },
       "Tuning/Test.json: a[0].b: missing key"},
      {R"({"a": [1, 2, 3]})", [](const ContentNode& n) { n.List("a", 2); },
       "Tuning/Test.json: a: expected at most 2 elements, found 3"},
      {R"({"a": "x"})", [](const ContentNode& n) { n.Text("a", 0); },
       "Tuning/Test.json: a: expected a text of at most 0 bytes, found 1"},
      {R"([1])", [](const ContentNode& n) { n.Number("a", 0.f, 1.f); },
       "Tuning/Test.json: -: expected an object holding \"a\", found an array of 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text, c.read), c.error) << c.text;
}

TEST(ContentReaderTest, CollectAllReadsOnPastEveryProblemWithValuesInsideTheBounds) {
  // Each refused read hands back a value that its own bounds allow: -3 becomes 1 for the range 1
  // to 2, the text becomes 0, the overlong list becomes empty, and Positive gives its upper bound
  // 7, as 0 would be out of range.
  const ContentFile file("F.json", R"({"a": -3, "b": "x", "c": [1, 2, 3], "d": 4})", ContentMode::CollectAll);
  const ContentNode n = file.Root();
  EXPECT_EQ(n.Number("a", 1.f, 2.f), 1.f);
  EXPECT_EQ(n.Count("b", 9), 0);
  EXPECT_TRUE(n.List("c", 1).empty());
  EXPECT_EQ(n.Integer("d", 0, 9), 4);
  EXPECT_EQ(n.Positive("missing", 7.f), 7.f);
  // Five reads leave four problems, in the order of the reads: a, b, c, missing. The good read of
  // d adds none, so "missing" has index 3. The assert keeps the indexing below from running past
  // the end.
  ASSERT_EQ(file.Problems().size(), 4u);
  EXPECT_EQ(file.Problems()[1].Key(), "b");
  EXPECT_EQ(file.Problems()[3].Key(), "missing");
  n.Warn("e", "missing key (nothing reads it)");
  EXPECT_EQ(file.Problems().size(), 4u);  // a warning is no problem
  ASSERT_EQ(file.Warnings().size(), 1u);
}

TEST(ContentReaderTest, DeepNestingIsRefusedWithItsPositionInsteadOfOverflowingTheStack) {
  for (const char* open : {"[", "{\"a\":"}) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += open;
    for (ContentMode mode : {ContentMode::FirstProblemThrows, ContentMode::CollectAll}) {
      try {
        const ContentFile file("Deep.json", text, mode);
        // Reached only if the constructor did not throw, which is right in collect-all mode alone.
        ASSERT_EQ(mode, ContentMode::CollectAll);
        ASSERT_EQ(file.Problems().size(), 1u);
        EXPECT_FALSE(file.IsParsed());
        // The position is that of the first opening past the limit, counted from 1. With a limit
        // of 32, "[" gives column 33, and the five bytes of {"a": give 32 * 5 + 1 = 161.
        EXPECT_EQ(file.Problems()[0].Key(),
                  "line 1, column " + std::to_string(ContentFile::MAX_DEPTH * strlen(open) + 1));
      } catch (const ContentError& e) {
        EXPECT_EQ(mode, ContentMode::FirstProblemThrows);
        EXPECT_NE(std::string(e.what()).find("nested deeper than 32 levels"), std::string::npos) << e.what();
      }
    }
  }
  // Brackets inside texts are no nesting; the deepest allowed value parses.
  std::string ok = std::string(ContentFile::MAX_DEPTH, '[') + "\"[[[[{{{{\"" + std::string(ContentFile::MAX_DEPTH, ']');
  // Counting the eight brackets inside the text would bring the depth to 40, and the file would be
  // refused.
  EXPECT_TRUE(ContentFile("Ok.json", ok).IsParsed());
}

TEST(ContentReaderTest, AQuotationNeverPrintsMoreThanItShows) {
  nlohmann::json deep = nlohmann::json::array();
  // The move hands the nesting built so far to the new outer array; a copy would walk all its
  // levels again on each round.
  for (int i = 0; i < 100000; ++i) deep = nlohmann::json::array({std::move(deep)});
  EXPECT_EQ(ContentFile::Quote(deep), "an array of 1");
  EXPECT_EQ(ContentFile::Quote(nlohmann::json::object({{"a", 1}})), "an object of 1 keys");
  const std::string quoted = ContentFile::Quote(std::string(1 << 20, 'x'));
  EXPECT_LT(quoted.size(), 50u);
  EXPECT_EQ(ContentFile::Quote(std::string("\xff")), "\"\xEF\xBF\xBD\"");  // bad UTF-8 is replaced, not thrown
}

}  // namespace
}  // namespace engine
