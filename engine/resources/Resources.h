#pragma once
// The game's read-only resources: text tables and pictures addressed by a path
// without extension ("DataTable/QuizRangeTable", "Graphics/answer_illust_001").
// A path is looked up in an ordered list of resource roots and the first root
// holding the file wins; by default the roots are the build tree's generated
// content (pictures rendered at build time) and then the shipped content folder.
//
// Paths are confined to the roots: a path that is absolute, contains ".." as a
// component, a backslash or a NUL counts as missing, so a table can never make
// the game read outside its content. Text resources are "<path>.json" (or
// ".txt"); pictures are "<path>.png". Main thread only for the root list; the
// requests themselves read on a worker thread.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Picture.h"
#include "engine/resources/TextRequest.h"

namespace engine {

class Resources {
 public:
  // The roots searched, first to last.
  static const std::vector<std::string>& Roots();
  static void SetRoots(std::vector<std::string> roots);
  // Back to the build's defaults (generated content, then shipped content).
  static void ResetRoots();

  // True when path is a relative path that stays inside a root.
  static bool IsConfinedPath(std::string_view path);
  // The first existing file root/path + one of the extensions, or nothing.
  static std::optional<std::string> Resolve(std::string_view path, const std::vector<std::string>& extensions);

  // Starts reading a text resource on a worker thread; poll IsDone once per frame.
  // When the running engine steps on fixed frames (EngineSettings::FixedFrames)
  // the request is complete at its first poll, so loads end in the same frame
  // on every run; otherwise it completes whenever the worker is done.
  static std::shared_ptr<TextRequest> ReadTextAsync(const std::string& path);
  // With fixed frame times (headless and offscreen runs, tests) a read that
  // finishes on a worker would land on whichever frame the machine allows, and
  // two runs would differ. When set, ReadTextAsync reads at once and its
  // request is done at the first poll, the same frame in every run.
  static void SetReadsCompleteAtOnce(bool atOnce);
  static bool ReadsCompleteAtOnce();
  // Reads a text resource at once; nothing when it is missing or unreadable.
  static std::optional<std::string> ReadText(const std::string& path);
  // A picture, decoded on a background worker (its size is known at once, its
  // pixels are waited for when first used); nullptr ("nothing") when it is
  // missing, not a picture or the path leaves the roots. Works without any
  // renderer.
  static std::shared_ptr<Picture> ReadPicture(const std::string& path);
};

}  // namespace engine
