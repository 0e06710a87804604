// The content checker: the first byte picks one of the shipped tables, the
// rest replaces it in a scratch copy of the shipped content, and the checker
// runs over the copy. It may only report findings (no crash, no undefined
// behaviour in its arithmetic on extreme values).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "FuzzSupport.h"
#include "game/data/ContentChecker.h"

namespace {
namespace fs = std::filesystem;

constexpr const char* TABLES[] = {"DataTable/QuizRangeTable.json",
                                  "DataTable/QuizQuestionsTable.json",
                                  "DataTable/BackGroundColorTable.json",
                                  "DataTable/DiamondTable.json",
                                  "Tuning/StageLayout.json",
                                  "Tuning/DiamondPatternData.json",
                                  "Tuning/SoundTable.json",
                                  "Tuning/PlayerData.json",
                                  "Tuning/ModelData.json",
                                  "Graphics/pictures.json"};
constexpr size_t TABLE_COUNT = sizeof(TABLES) / sizeof(TABLES[0]);

// A scratch copy of the shipped content, removed when the run ends.
struct ContentCopy {
  fs::path Dir = fs::temp_directory_path() / ("qr_fuzz_content_" + std::to_string(::getpid()));
  ContentCopy() {
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    for (const char* sub : {"DataTable", "Tuning", "Graphics"})
      fs::copy(fs::path(QR_CONTENT_DIR) / sub, Dir / sub, fs::copy_options::recursive);
  }
  ~ContentCopy() {
    std::error_code ec;
    fs::remove_all(Dir, ec);
  }
};

const fs::path& Copy() {
  static const ContentCopy copy;
  return copy.Dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fs::path file = Copy() / TABLES[data[0] % TABLE_COUNT];
  const std::string original = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  std::ofstream(file, std::ios::binary | std::ios::trunc) << fuzzsupport::Text(data + 1, size - 1);
  game::ContentChecker checker(Copy().string());
  checker.Run();
  std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
  return 0;
}
