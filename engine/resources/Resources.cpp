#include "engine/resources/Resources.h"

#include <filesystem>
#include <future>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/resources/ContentReader.h"

namespace engine {
namespace {

std::vector<std::string> DefaultRoots() { return {QR_GENERATED_CONTENT_DIR, QR_CONTENT_DIR}; }

std::vector<std::string>& RootList() {
  static std::vector<std::string> roots = DefaultRoots();
  return roots;
}

TextRequest::Result ReadFromRoots(const std::string& path, const std::vector<std::string>& roots) {
  TextRequest::Result result;
  if (!Resources::IsConfinedPath(path)) {
    result.error = "path leaves the resource folder";
    return result;
  }
  for (const std::string& root : roots) {
    for (const char* ext : {".json", ".txt"}) {
      const std::filesystem::path full = std::filesystem::path(root) / (path + ext);
      // Anything but a missing file stops the search: a FIFO, a directory or
      // an oversized file under the name is reported, not skipped.
      FileText::Result file = FileText::Read(full.string(), ContentFile::MAX_FILE_BYTES);
      if (file.Problem == FileText::Fault::Missing) continue;
      result.text = std::move(file.Text);
      result.error = std::move(file.Error);
      return result;
    }
  }
  result.error = "no such resource";
  return result;
}

}  // namespace

const std::vector<std::string>& Resources::Roots() { return RootList(); }
void Resources::SetRoots(std::vector<std::string> roots) { RootList() = std::move(roots); }
void Resources::ResetRoots() { RootList() = DefaultRoots(); }
void Resources::UseContentFolder(const std::string& dir) { RootList() = {dir, QR_GENERATED_CONTENT_DIR}; }

namespace {

// The catalogue read for one list of roots; read again when the roots change.
struct CatalogueCache {
  std::optional<std::vector<std::string>> Roots;
  PictureCatalogue Catalogue;
  std::vector<PictureCatalogue::Problem> Problems;
  PictureCatalogue Added;
  std::map<std::string, std::shared_ptr<const PicturePainter>> Painters;  // by font path; null: unreadable
};

CatalogueCache& Cache() {
  static CatalogueCache cache;
  if (cache.Roots != Resources::Roots()) {
    cache.Roots = Resources::Roots();
    cache.Problems.clear();
    // A catalogue that is not there leaves the pictures to their files; one
    // that is there but cannot be read (a folder, too large, ...) is a problem.
    TextRequest::Result read = ReadFromRoots(Resources::PICTURE_CATALOGUE, cache.Roots.value());
    if (read.text)
      cache.Catalogue = PictureCatalogue::Parse(*read.text, &cache.Problems);
    else
      cache.Catalogue = PictureCatalogue();
    if (!read.text && read.error != "no such resource") cache.Problems.push_back({"-", read.error});
    // An entry at fault is skipped; a catalogue that cannot be read at all
    // leaves every picture out: an error the load error panel shows.
    for (const auto& p : cache.Problems) {
      if (p.Position == "-")
        Log::Error(std::string(Resources::PICTURE_CATALOGUE) + ".json: -: " + p.Reason);
      else
        Log::Warning(std::string(Resources::PICTURE_CATALOGUE) + ": " + p.Position + ": " + p.Reason + " (skipped)");
    }
  }
  return cache;
}

}  // namespace

const PictureCatalogue& Resources::Catalogue() { return Cache().Catalogue; }
const std::vector<PictureCatalogue::Problem>& Resources::CatalogueProblems() { return Cache().Problems; }

std::shared_ptr<const PicturePainter> Resources::Painter() {
  CatalogueCache& cache = Cache();
  const std::string font = cache.Catalogue.FontPath().empty() ? DEFAULT_PICTURE_FONT : cache.Catalogue.FontPath();
  auto [it, fresh] = cache.Painters.try_emplace(font);
  if (fresh) {
    auto painter = std::make_shared<PicturePainter>();
    if (painter->LoadFile(font))
      it->second = std::move(painter);
    else
      Log::Warning("Pictures cannot be drawn: the font \"" + font + "\" cannot be read (package fonts-dejavu-core)");
  }
  return it->second;
}

namespace {
// The entry under path, whether or not a file of that name exists.
const PictureRecipe* EntryOf(const std::string& path) {
  constexpr std::string_view PREFIX = "Graphics/";
  if (path.compare(0, PREFIX.size(), PREFIX) != 0) return nullptr;
  const std::string name = path.substr(PREFIX.size());
  CatalogueCache& cache = Cache();
  if (const PictureRecipe* added = cache.Added.Find(name)) return added;
  return cache.Catalogue.Find(name);
}
}  // namespace

const PictureRecipe* Resources::DrawnPictureRecipe(const std::string& path) {
  const PictureRecipe* entry = EntryOf(path);
  return entry && !Resolve(path, {".png"}) ? entry : nullptr;
}

namespace {
// Kept apart from the catalogue, like the drawing-ahead setting: setting it
// reads nothing.
std::function<std::string(const std::string&, const std::string&)>& TextSourceSetting() {
  static std::function<std::string(const std::string&, const std::string&)> source;
  return source;
}
}  // namespace

void Resources::SetDrawnTextSource(std::function<std::string(const std::string&, const std::string&)> source) {
  TextSourceSetting() = std::move(source);
}

namespace {
// The recipe as drawn: its text from the text source, when there is one.
PictureRecipe AsDrawn(const PictureRecipe& entry) {
  PictureRecipe recipe = entry;
  if (const auto& source = TextSourceSetting()) recipe.Text = source(entry.Name, entry.Text);
  return recipe;
}
}  // namespace

float Resources::DrawnTextHeight(const std::string& path) {
  const PictureRecipe* recipe = DrawnPictureRecipe(path);
  const auto painter = recipe ? Painter() : nullptr;
  if (!painter) return 0.f;
  PictureRecipe uncapped = AsDrawn(*recipe);
  uncapped.TextHeightCap = 0.f;
  return painter->TextHeight(uncapped);
}

void Resources::AddPictureRecipe(PictureRecipe recipe) { Cache().Added.Add(std::move(recipe)); }
void Resources::ClearAddedPictures() { Cache().Added = PictureCatalogue(); }
// Kept beside the catalogue: setting it must not read the catalogue before
// the game is ready to show what is wrong with it.
bool& DrawsAheadSetting() {
  static bool ahead = true;
  return ahead;
}
void Resources::SetDrawsAhead(bool ahead) { DrawsAheadSetting() = ahead; }

bool Resources::IsConfinedPath(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return false;
  if (path.find('\\') != std::string_view::npos) return false;
  if (path.front() == '/' || path.find(':') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::string> Resources::Resolve(std::string_view path, const std::vector<std::string>& extensions) {
  if (!IsConfinedPath(path)) return std::nullopt;
  for (const std::string& root : Roots()) {
    for (const std::string& ext : extensions) {
      const std::filesystem::path full = std::filesystem::path(root) / (std::string(path) + ext);
      std::error_code ec;
      if (std::filesystem::is_regular_file(full, ec)) return full.string();
    }
  }
  return std::nullopt;
}

namespace {
bool s_ReadsCompleteAtOnce = false;
}

void Resources::SetReadsCompleteAtOnce(bool atOnce) { s_ReadsCompleteAtOnce = atOnce; }
bool Resources::ReadsCompleteAtOnce() { return s_ReadsCompleteAtOnce; }

std::shared_ptr<TextRequest> Resources::ReadTextAsync(const std::string& path) {
#ifdef __EMSCRIPTEN__
  // The page's content is packed into memory and there are no worker threads:
  // every read is complete at once.
  const bool atOnce = true;
#else
  const bool atOnce = s_ReadsCompleteAtOnce;
#endif
  if (atOnce) {
    std::promise<TextRequest::Result> ready;
    ready.set_value(ReadFromRoots(path, Roots()));
    return std::make_shared<TextRequest>(path, ready.get_future());
  }
  // The worker gets its own copy of the roots: the list may change on the main thread.
  auto pending = std::async(std::launch::async, [path, roots = Roots()] { return ReadFromRoots(path, roots); });
  const Engine* engine = Engine::Current();
  return std::make_shared<TextRequest>(path, std::move(pending), engine && engine->Settings().FixedFrames);
}

std::optional<std::string> Resources::ReadText(const std::string& path) { return ReadFromRoots(path, Roots()).text; }

std::shared_ptr<Picture> Resources::ReadPicture(const std::string& path, float textHeightCap) {
  if (const auto file = Resolve(path, {".png"})) return Picture::LoadFileInBackground(*file);
  const PictureRecipe* found = EntryOf(path);
  if (!found) return nullptr;
  auto painter = Painter();
  if (!painter) return nullptr;
  PictureRecipe recipe = AsDrawn(*found);
  recipe.TextHeightCap = textHeightCap;
  const int32_t w = recipe.Width, h = recipe.Height;
  std::string text = recipe.Text;
  auto picture = Picture::MakeInBackground(
      w, h, [painter = std::move(painter), recipe = std::move(recipe)] { return painter->Paint(recipe); }, path,
      DrawsAheadSetting());
  picture->SetDrawnText(std::move(text));
  return picture;
}

}  // namespace engine
