// qr-picgen MANIFEST OUTDIR [FONT]
// Renders every picture of the manifest ({"Font": path, "Pictures": [{"Name",
// "Text", "Background", "Foreground", "Width", "Height", "Style", "Icon"}]}) to
// OUTDIR/<Name>.png (styles in PictureRenderer.h; "card" when not given).
// Run by the build; exits non-zero on any bad entry so a broken manifest
// fails the build instead of shipping a missing picture.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>
#include <vector>

#include <stb/stb_image_write.h>
#include <nlohmann/json.hpp>

#include "engine/core/FileText.h"
#include "engine/resources/HtmlColor.h"
#include "engine/resources/Resources.h"
#include "tools/qr-picgen/PictureRenderer.h"

// Works in two passes: every manifest entry is first checked and turned into a spec, then a pool
// of threads renders the specs and writes the files. A bad entry is reported and skipped, so the
// good pictures still come out although the run ends with 1. An unreadable manifest or font ends
// the run before anything is drawn, and missing arguments give 2.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: qr-picgen MANIFEST OUTDIR [FONT]\n";
    return 2;
  }
  nlohmann::json manifest;
  try {
    const engine::FileText::Result file = engine::FileText::Read(argv[1]);
    if (!file.Text) throw std::runtime_error(file.Error);
    manifest = nlohmann::json::parse(*file.Text);
  } catch (const std::exception& e) {
    std::cerr << "qr-picgen: " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  const std::string font = argc > 3 ? argv[3] : manifest.value("Font", std::string());
  qrtools::PictureRenderer renderer;
  if (!renderer.LoadFont(font)) {
    std::cerr << "qr-picgen: cannot read the font \"" << font << "\" (package fonts-dejavu-core)\n";
    return 1;
  }
  const std::filesystem::path outDir = argv[2];
  std::filesystem::create_directories(outDir);
  std::vector<qrtools::PictureSpec> specs;
  int failures = 0;
  // A manifest without "Pictures" counts as an empty list: nothing is drawn and the exit status is
  // 0.
  for (const auto& entry : manifest.value("Pictures", nlohmann::json::array())) {
    qrtools::PictureSpec pic;
    try {
      pic.Name = entry.at("Name").get<std::string>();
      pic.Text = entry.value("Text", std::string());
      pic.Width = entry.value("Width", 512);
      pic.Height = entry.value("Height", 384);
      pic.Style = entry.value("Style", std::string("card"));
      pic.Icon = entry.value("Icon", std::string());
      if (!qrtools::IsKnownStyle(pic.Style)) throw std::runtime_error("unknown style \"" + pic.Style + "\"");
      if (!qrtools::IsKnownIcon(pic.Icon)) throw std::runtime_error("unknown icon \"" + pic.Icon + "\"");
      const bool colorsOk = engine::ParseHtmlColor(entry.value("Background", std::string("#FFFFFF")), pic.Background) &&
                            engine::ParseHtmlColor(entry.value("Foreground", std::string("#000000")), pic.Foreground);
      if (!colorsOk) throw std::runtime_error("bad colour");
      if (!engine::Resources::IsConfinedPath(pic.Name) || pic.Name.find('/') != std::string::npos)
        throw std::runtime_error("bad picture name");
      // The upper limit also bounds the memory of one picture: 4096 x 4096 x 4 bytes is 64 MiB.
      if (pic.Width < 16 || pic.Height < 16 || pic.Width > 4096 || pic.Height > 4096)
        throw std::runtime_error("bad size");
    } catch (const std::exception& e) {
      std::cerr << "qr-picgen: entry " << entry.dump() << ": " << e.what() << "\n";
      ++failures;
      continue;
    }
    // The list must be complete before the threads start, because they read it without a lock.
    specs.push_back(std::move(pic));
  }
  // Pictures are independent: render them on all cores (the font data is only read).
  std::atomic<size_t> next{0};
  std::atomic<int> writeFailures{0};
  auto worker = [&] {
    // The atomic increment hands each index to exactly one worker. With 3 specs and 8 threads, 0,
    // 1 and 2 are drawn, and a thread that gets 3 or more leaves.
    for (size_t i; (i = next++) < specs.size();) {
      const auto& pic = specs[i];
      const auto pixels = renderer.Render(pic);
      const std::string path = (outDir / (pic.Name + ".png")).string();
      // The last argument is the row stride in bytes, so a width of 512 gives 2048.
      if (!stbi_write_png(path.c_str(), pic.Width, pic.Height, 4, pixels.data(), pic.Width * 4)) {
        std::cerr << "qr-picgen: cannot write " + path + "\n";
        ++writeFailures;
      }
    }
  };
  std::vector<std::thread> threads;
  // hardware_concurrency may return 0 when the count is unknown; max then still starts one worker.
  for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  failures += writeFailures;
  // Rejected entries never reached specs, so only write failures are subtracted: 10 entries with 1
  // rejected and 2 unwritable give 9 - 2 = 7.
  const int written = int(specs.size()) - writeFailures;
  std::printf("qr-picgen: %d pictures written to %s\n", written, outDir.string().c_str());
  return failures ? 1 : 0;
}
