// The data tables: any bytes are parsed as each of the four tables' roots
// through the game's parser (a fault may only be a logged error), and read
// in the checker's collect-all mode, which reads on past every problem.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "game/data/BackGroundColorData.h"
#include "game/data/DataTableParser.h"
#include "game/data/DiamondData.h"
#include "game/data/QuizQuestionData.h"
#include "game/data/QuizRangeData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::SilenceLog();
  const std::string text = fuzzsupport::Text(data, size);
  game::DataTableParser::Parse<game::QuizRangeDatas>("fuzz", text);
  game::DataTableParser::Parse<game::QuizQuestionDatas>("fuzz", text);
  game::DataTableParser::Parse<game::BackGroundColorDatas>("fuzz", text);
  game::DataTableParser::Parse<game::DiamondDatas>("fuzz", text);
  const engine::ContentFile collected("fuzz.json", text, engine::ContentMode::CollectAll);
  game::table::ReadRoot<game::QuizRangeDatas>(collected);
  game::table::ReadRoot<game::QuizQuestionDatas>(collected);
  game::table::ReadRoot<game::BackGroundColorDatas>(collected);
  game::table::ReadRoot<game::DiamondDatas>(collected);
  return 0;
}
