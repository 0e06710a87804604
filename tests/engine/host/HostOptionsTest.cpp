// The host's command-line table: every option parses into HostOptions, and
// every malformed command line is refused with a message naming the argument.
#include <gtest/gtest.h>

#include "engine/host/CommandLine.h"
#include "engine/host/HostOptions.h"

namespace {

using engine::HostOptions;

// The table's entries write straight into o, so o must outlive the table. On failure the error
// names the argument.
bool Parse(const std::vector<std::string>& args, HostOptions& o, std::string& error) {
  return engine::ParseCommandLine(engine::HostOptionTable(o), args, error);
}

TEST(HostOptions, ParsesEveryOption) {
  std::string error;
  HostOptions o;
  ASSERT_TRUE(Parse({"--size",
                     "720x1280",
                     "--fullscreen",
                     "--offscreen",
                     "--frames",
                     "90",
                     "--frame-time",
                     "0.05",
                     "--seed",
                     "7",
                     "--screenshot-dir",
                     "shots",
                     "--screenshot-every",
                     "30",
                     "--screenshot-at",
                     "1,45",
                     "--screenshot-at",
                     "60",
                     "--touch-script",
                     "run.txt",
                     "--simulate-notch"},
                    o, error))
      << error;
  EXPECT_EQ(o.Width, 720);
  EXPECT_EQ(o.Height, 1280);
  EXPECT_TRUE(o.Fullscreen);
  EXPECT_TRUE(o.Offscreen);
  EXPECT_EQ(o.Frames, 90);
  EXPECT_FLOAT_EQ(o.FrameTime, 0.05f);
  EXPECT_EQ(o.Seed, 7u);
  EXPECT_EQ(o.ScreenshotDir, "shots");
  // A repeated option adds to the list: "1,45" and then "60" give three frames.
  EXPECT_EQ(o.ScreenshotAt, (std::vector<int64_t>{1, 45, 60}));
  EXPECT_EQ(o.TouchScriptPath, "run.txt");
  EXPECT_FLOAT_EQ(o.NotchTop, HostOptions::SIMULATED_NOTCH_TOP);
  // Frame 30 matches the interval of 30 and frame 45 the explicit list, while 31 matches neither.
  EXPECT_TRUE(o.WantsScreenshot(30));
  EXPECT_TRUE(o.WantsScreenshot(45));
  EXPECT_FALSE(o.WantsScreenshot(31));
  // The frame number is padded with zeros to six digits.
  EXPECT_EQ(o.ScreenshotPath(45), "shots/frame_000045.png");

  HostOptions w;
  // Both ends of the size range are allowed, 16 and 16384, and so is the largest 32-bit seed. The
  // cases of the next test go one past each of them.
  ASSERT_TRUE(Parse({"--width", "16", "--height", "16384", "--notch", "10,20.5", "--seed", "4294967295"}, w, error));
  EXPECT_EQ(w.Width, 16);
  EXPECT_EQ(w.Height, 16384);
  EXPECT_FLOAT_EQ(w.NotchBottom, 20.5f);
  EXPECT_EQ(w.Seed, 4294967295u);
}

TEST(HostOptions, MalformedCommandLinesAreRefusedNamingTheArgument) {
  struct Case {
    std::vector<std::string> args;
    std::string mentions;  // a part of the error
  };
  // Most rows sit just outside a rule: 15 and 16385 for the width, 4294967296 for a 32-bit seed.
  // Others are text that a lenient number parser would let through, such as a leading space, a
  // trailing comma or a number too long for 64 bits. "nan" needs its own row because every ordered
  // comparison with it is false, so a check for too small or too large alone would miss it.
  const std::vector<Case> cases = {
      {{"--width"}, "--width needs a value"},
      {{"--width", "abc"}, "--width 'abc'"},
      {{"--width", "15"}, "--width '15'"},
      {{"--width", "16385"}, "--width '16385'"},
      {{"--width", " 100"}, "--width ' 100'"},
      {{"--size", "720"}, "--size '720'"},
      {{"--size", "720x"}, "--size '720x'"},
      {{"--frames", "-1"}, "--frames '-1'"},
      {{"--frames", "99999999999999999999"}, "--frames"},
      {{"--frame-time", "0"}, "--frame-time '0'"},
      {{"--frame-time", "2"}, "--frame-time '2'"},
      {{"--frame-time", "nan"}, "--frame-time 'nan'"},
      {{"--seed", "4294967296"}, "--seed '4294967296'"},
      {{"--screenshot-at", "0"}, "--screenshot-at '0'"},
      {{"--screenshot-at", "3,x"}, "--screenshot-at '3,x'"},
      {{"--screenshot-at", "3,"}, "--screenshot-at '3,'"},
      {{"--screenshot-every", "0"}, "--screenshot-every '0'"},
      {{"--screenshot-dir", ""}, "--screenshot-dir"},
      {{"--notch", "10"}, "--notch '10'"},
      {{"--notch", "10,-1"}, "--notch '10,-1'"},
      // A value is never another option.
      {{"--screenshot-dir", "--headless"}, "--screenshot-dir needs a value (DIR), not the option '--headless'"},
      {{"--touch-script", "--frames", "3"}, "not the option '--frames'"},
      {{"--headless", "--frames"}, "--frames needs a value"},
      // Unknown options and stray words.
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--headless", "-x"}, "unknown option '-x'"},
      {{"--frames", "3", "extra"}, "unexpected argument 'extra'"},
      {{"--Headless"}, "unknown option '--Headless'"},
  };
  for (const auto& c : cases) {
    std::string error;
    HostOptions o;
    std::string line;
    // Brackets show where each argument begins and ends, so an empty one or a leading space is
    // visible in the failure message.
    for (const auto& a : c.args) line += "[" + a + "]";
    EXPECT_FALSE(Parse(c.args, o, error)) << line;
    // Being refused is not enough: the message must name the right argument, or a case could pass
    // for some other reason.
    EXPECT_NE(error.find(c.mentions), std::string::npos) << line << " -> " << error;
  }
}

// Each option here is valid alone, so parsing succeeds and the clash is found only by the separate
// check of the finished options. That check returns an empty text when they fit. Headless draws
// nothing and so can't take screenshots, while offscreen can.
TEST(HostOptions, OptionsThatDoNotFitTogether) {
  struct Case {
    std::vector<std::string> args;
    bool fits;
  };
  const std::vector<Case> cases = {
      {{"--headless", "--frames", "3"}, true},
      {{"--offscreen", "--screenshot-at", "3"}, true},
      {{"--headless", "--offscreen"}, false},
      {{"--headless", "--screenshot-at", "3"}, false},
      {{"--headless", "--screenshot-every", "3"}, false},
  };
  for (const auto& c : cases) {
    std::string error;
    HostOptions o;
    ASSERT_TRUE(Parse(c.args, o, error)) << error;
    // The message prints the first two arguments, so every row needs at least two.
    EXPECT_EQ(engine::CheckHostOptions(o).empty(), c.fits) << c.args[0] << " " << c.args[1];
  }
}

TEST(CommandLine, OneTableListsAndParsesEveryOption) {
  HostOptions o;
  std::string extra;
  bool flag = false;
  engine::CommandTable table = engine::HostOptionTable(o);
  // The caller's own options go into the same table as the host's, so one parse and one usage text
  // serve both.
  table.push_back(engine::SwitchOption("--flag", "a switch of the caller", flag));
  table.push_back(engine::OptionalValueOption("--maybe", "DIR", "an optional value", [&](const std::string& v) {
    extra = v.empty() ? "<none>" : v;
    return std::string();
  }));
  std::string usage = engine::CommandLineUsage(table);
  // Goes through the table itself, so an option added later is checked without a change here.
  for (const auto& option : table) {
    EXPECT_NE(usage.find("  " + option.Name), std::string::npos) << option.Name;
    EXPECT_NE(usage.find(option.Help), std::string::npos) << option.Name;
  }
  // Square brackets mark a value that may be left out, and a bare word one that is required.
  EXPECT_NE(usage.find("--maybe [DIR]"), std::string::npos);
  EXPECT_NE(usage.find("--frames N"), std::string::npos);

  std::string error;
  ASSERT_TRUE(engine::ParseCommandLine(table, {"--maybe", "--flag"}, error)) << error;
  EXPECT_EQ(extra, "<none>");  // an optional value is never the next option
  EXPECT_TRUE(flag);
  ASSERT_TRUE(engine::ParseCommandLine(table, {"--maybe", "content", "--headless"}, error)) << error;
  EXPECT_EQ(extra, "content");
  EXPECT_TRUE(o.Headless);
}

TEST(HostOptions, AntiAliasingSamplesAreAFlagWithAnAutomaticDefault) {
  // Without the flag the choice stays automatic, and "auto" asks for the same thing by name.
  EXPECT_EQ(HostOptions{}.Msaa, HostOptions::MSAA_AUTO);
  const std::vector<std::pair<std::string, int32_t>> good = {
      {"0", 0}, {"2", 2}, {"4", 4}, {"8", 8}, {"auto", HostOptions::MSAA_AUTO}};
  for (const auto& [value, samples] : good) {
    std::string error;
    HostOptions o;
    EXPECT_TRUE(Parse({"--msaa", value}, o, error)) << value << ": " << error;
    EXPECT_EQ(o.Msaa, samples) << value;
  }
  // Covers a missing value, counts outside the accepted 0, 2, 4 and 8, and text that is no number.
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--msaa"}, {"--msaa", "3"}, {"--msaa", "-1"}, {"--msaa", "32"}, {"--msaa", "x"}}) {
    std::string error;
    HostOptions o;
    // The first case has no value to print, hence the size check before args[1].
    EXPECT_FALSE(Parse(args, o, error)) << (args.size() > 1 ? args[1] : "missing");
    EXPECT_FALSE(error.empty());
    // A refused value must leave the default untouched.
    EXPECT_EQ(o.Msaa, HostOptions::MSAA_AUTO);
  }
}

}  // namespace
