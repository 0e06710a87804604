/*
 * Requests every entry of the picture catalogue and saves the results as PNG files in one folder.
 * Catalogue problems and failed pictures are reported and counted without stopping the work, so
 * one bad entry does not hold back the others; only a folder that cannot be created ends it early.
 */
#include "app/PictureExport.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "engine/resources/Resources.h"

namespace app {

int RenderPictures(const std::string& dir, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The error code decides, since create_directories also returns false for a folder that already
  // exists.
  if (ec) {
    err << "quizrunner: --render-pictures: cannot create " << dir << ": " << ec.message() << "\n";
    return 1;
  }
  int failures = 0;
  for (const auto& problem : engine::Resources::CatalogueProblems()) {
    err << "quizrunner: " << engine::Resources::PICTURE_CATALOGUE << ": " << problem.Position << ": " << problem.Reason
        << "\n";
    ++failures;
  }
  // Asked for all at once, so the background workers draw them side by side.
  std::vector<std::pair<std::string, std::shared_ptr<engine::Picture>>> pictures;
  for (const auto& [name, recipe] : engine::Resources::Catalogue().Entries())
    pictures.emplace_back(name, engine::Resources::ReadPicture("Graphics/" + name));
  int written = 0;
  for (const auto& [name, picture] : pictures) {
    const std::string path = (std::filesystem::path(dir) / (name + ".png")).string();
    // A null picture was never drawn, so SavePng is skipped and the message says "draw" instead of
    // "write".
    if (!picture || !picture->SavePng(path)) {
      err << "quizrunner: --render-pictures: cannot " << (picture ? "write " + path : "draw " + name) << "\n";
      ++failures;
      continue;
    }
    ++written;
  }
  out << written << " pictures written to " << dir << "\n";
  return failures ? 1 : 0;
}

}  // namespace app
