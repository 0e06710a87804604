// The save file: any bytes are read as a save; what reads back must write
// and read again to the same record without a single problem.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "game/data/SaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> problems;
  const auto loaded = game::SaveData::Parse(fuzzsupport::Text(data, size), &problems);
  if (!loaded) {
    if (problems.empty()) std::abort();  // an unusable save must say why
    return 0;
  }
  std::vector<std::string> again;
  const auto reread = game::SaveData::Parse(loaded->ToText(), &again);
  if (!reread || !again.empty() || reread->stage_num != loaded->stage_num ||
      reread->diamond_amount != loaded->diamond_amount || reread->total_stage_count != loaded->total_stage_count)
    std::abort();
  return 0;
}
