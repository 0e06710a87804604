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
//
// A picture under "Graphics/" that has no file but an entry in the picture
// catalogue ("Graphics/pictures" in the roots, see PictureCatalogue) is drawn
// from its entry with the catalogue's font: its size is known at once and its
// pixels are painted on a background worker, so a file of the same name always
// wins and drawing never holds up a frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Picture.h"
#include "engine/resources/PictureCatalogue.h"
#include "engine/resources/TextRequest.h"

namespace engine {

class Resources {
 public:
  // The roots searched, first to last.
  static const std::vector<std::string>& Roots();
  static void SetRoots(std::vector<std::string> roots);
  // Back to the build's defaults (generated content, then shipped content).
  static void ResetRoots();
  // The roots for playing (or checking) the content of another folder: dir
  // first, then the build's generated content; the shipped folder is not
  // searched, so a file missing in dir is missing.
  static void UseContentFolder(const std::string& dir);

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
  // renderer. A picture drawn from the catalogue has its text no taller than
  // textHeightCap pixels when that is above 0, and tells its text (DrawnText).
  static std::shared_ptr<Picture> ReadPicture(const std::string& path, float textHeightCap = 0.f);

  // The catalogue entry ReadPicture would draw path from (no file of that
  // name exists), or null. Valid until the roots or the added entries change.
  static const PictureRecipe* DrawnPictureRecipe(const std::string& path);
  // The height path's text would be drawn at, uncapped (PicturePainter::
  // TextHeight), or 0 when it is not drawn from text or does not fit.
  static float DrawnTextHeight(const std::string& path);
  // Entries added at run time (a question pack's texts), found like the
  // catalogue's own under "Graphics/<Name>" until ClearAddedPictures.
  static void AddPictureRecipe(PictureRecipe recipe);
  static void ClearAddedPictures();
  // Where a drawn picture's text comes from: given the entry's name and its own
  // text, the text to draw (the game's words in the player's language). None:
  // the entry's own text.
  static void SetDrawnTextSource(std::function<std::string(const std::string&, const std::string&)> source);
  // Whether drawn pictures are painted on a worker at once (the default) or
  // only when their pixels are first asked for (runs that never draw).
  static void SetDrawsAhead(bool ahead);
  // The catalogue as read from the roots, and the problems found in it.
  static const PictureCatalogue& Catalogue();
  static const std::vector<PictureCatalogue::Problem>& CatalogueProblems();
  // The painter for the catalogue's font (loaded once), or null when the font
  // cannot be read.
  static std::shared_ptr<const PicturePainter> Painter();

  static constexpr const char* PICTURE_CATALOGUE = "Graphics/pictures";
  static constexpr const char* DEFAULT_PICTURE_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

}  // namespace engine
