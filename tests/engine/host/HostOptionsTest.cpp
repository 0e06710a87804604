#include <gtest/gtest.h>

#include "engine/host/HostOptions.h"

namespace {

using engine::HostOptions;

HostOptions Parse(std::vector<std::string> args, std::string& error, size_t* consumed = nullptr) {
  HostOptions o;
  size_t i = 0;
  for (; i < args.size(); ++i)
    if (!engine::ParseHostOption(args, i, o, error)) break;
  if (consumed) *consumed = i;
  return o;
}

TEST(HostOptions, ParsesEveryOption) {
  std::string error;
  HostOptions o = Parse({"--size",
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
                        error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(o.Width, 720);
  EXPECT_EQ(o.Height, 1280);
  EXPECT_TRUE(o.Fullscreen);
  EXPECT_TRUE(o.Offscreen);
  EXPECT_EQ(o.Frames, 90);
  EXPECT_FLOAT_EQ(o.FrameTime, 0.05f);
  EXPECT_EQ(o.Seed, 7u);
  EXPECT_EQ(o.ScreenshotDir, "shots");
  EXPECT_EQ(o.ScreenshotAt, (std::vector<int64_t>{1, 45, 60}));
  EXPECT_EQ(o.TouchScriptPath, "run.txt");
  EXPECT_GT(o.NotchTop, 0.f);
  EXPECT_TRUE(o.WantsScreenshot(30));
  EXPECT_TRUE(o.WantsScreenshot(45));
  EXPECT_FALSE(o.WantsScreenshot(31));
  EXPECT_EQ(o.ScreenshotPath(45), "shots/frame_000045.png");
}

TEST(HostOptions, BadValuesAreReportedAndOtherOptionsLeftAlone) {
  const std::vector<std::vector<std::string>> bad = {{"--width"},
                                                     {"--width", "abc"},
                                                     {"--size", "720"},
                                                     {"--frames", "-1"},
                                                     {"--frame-time", "0"},
                                                     {"--frame-time", "2"},
                                                     {"--seed", "4294967296"},
                                                     {"--screenshot-at", "0"},
                                                     {"--screenshot-at", "3,x"},
                                                     {"--notch", "10"},
                                                     {"--screenshot-every", "0"}};
  for (const auto& args : bad) {
    std::string error;
    HostOptions o = Parse(args, error);
    EXPECT_FALSE(error.empty()) << args[0] << (args.size() > 1 ? " " + args[1] : "");
    EXPECT_EQ(o.Width, 540);
  }
  std::string error;
  size_t consumed = 0;
  Parse({"--headless", "--demo"}, error, &consumed);
  EXPECT_EQ(error, "");  // not a host option: left for the caller
  EXPECT_EQ(consumed, 1u);
}

}  // namespace

TEST(HostOptions, AntiAliasingSamplesAreAFlagWithAnAutomaticDefault) {
  EXPECT_EQ(HostOptions{}.Msaa, HostOptions::MSAA_AUTO);
  const std::vector<std::pair<std::string, int32_t>> good = {
      {"0", 0}, {"2", 2}, {"4", 4}, {"8", 8}, {"auto", HostOptions::MSAA_AUTO}};
  for (const auto& [value, samples] : good) {
    std::string error;
    EXPECT_EQ(Parse({"--msaa", value}, error).Msaa, samples) << value;
    EXPECT_EQ(error, "") << value;
  }
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--msaa"}, {"--msaa", "3"}, {"--msaa", "-1"}, {"--msaa", "32"}, {"--msaa", "x"}}) {
    std::string error;
    EXPECT_EQ(Parse(args, error).Msaa, HostOptions::MSAA_AUTO);
    EXPECT_FALSE(error.empty()) << (args.size() > 1 ? args[1] : "missing");
  }
}
