// qr-icons CATALOGUE OUTDIR
// Draws every picture of a picture catalogue (the game's format, see
// engine/resources/PictureCatalogue.h) to OUTDIR/<Name>.png with the game's
// own painter: the browser page's icons (web/icons.json), made by the build
// instead of shipped. Exits non-zero on any bad entry or unwritable file.
#include <filesystem>
#include <iostream>
#include <vector>

#include "engine/core/FileText.h"
#include "engine/core/Picture.h"
#include "engine/resources/PictureCatalogue.h"
#include "engine/resources/PicturePainter.h"
#include "engine/resources/Resources.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: qr-icons CATALOGUE OUTDIR\n";
    return 2;
  }
  const engine::FileText::Result file = engine::FileText::Read(argv[1]);
  if (!file.Text) {
    std::cerr << "qr-icons: " << argv[1] << ": " << file.Error << "\n";
    return 1;
  }
  std::vector<engine::PictureCatalogue::Problem> problems;
  const engine::PictureCatalogue catalogue = engine::PictureCatalogue::Parse(*file.Text, &problems);
  for (const auto& p : problems) std::cerr << "qr-icons: " << argv[1] << ": " << p.Position << ": " << p.Reason << "\n";
  if (!problems.empty()) return 1;
  const std::string font =
      catalogue.FontPath().empty() ? engine::Resources::DEFAULT_PICTURE_FONT : catalogue.FontPath();
  engine::PicturePainter painter;
  if (!painter.LoadFile(font)) {
    std::cerr << "qr-icons: cannot read the font \"" << font << "\"\n";
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(argv[2], ec);
  int written = 0;
  for (const auto& [name, recipe] : catalogue.Entries()) {
    const engine::Picture picture(recipe.Width, recipe.Height, painter.Paint(recipe));
    const std::string path = (std::filesystem::path(argv[2]) / (name + ".png")).string();
    if (!picture.SavePng(path)) {
      std::cerr << "qr-icons: cannot write " << path << "\n";
      return 1;
    }
    ++written;
  }
  std::cout << "qr-icons: " << written << " pictures written to " << argv[2] << "\n";
  return 0;
}
