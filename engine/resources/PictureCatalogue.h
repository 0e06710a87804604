#pragma once
// The picture catalogue: pictures described by text rather than stored as
// files ({"Font": path, "Pictures": [{"Name", "Text", "Background",
// "Foreground", "Width", "Height", "Style", "Icon"}]}, the recipe fields of
// PicturePainter). Parse keeps every good entry and names every bad one, so the
// game skips what the content checker refuses.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/PicturePainter.h"

namespace engine {

class PictureCatalogue {
 public:
  static constexpr int32_t MIN_SIDE = 16;
  static constexpr int32_t MAX_SIDE = 4096;

  struct Problem {
    std::string Position;  // "Pictures[3]" or "-" for the whole file
    std::string Reason;
  };

  // Reads the catalogue's JSON text; problems go to problems (may be null).
  static PictureCatalogue Parse(const std::string& text, std::vector<Problem>* problems);

  const std::string& FontPath() const { return m_FontPath; }
  // The entry called name, or null.
  const PictureRecipe* Find(const std::string& name) const;
  const std::map<std::string, PictureRecipe>& Entries() const { return m_Entries; }
  void Add(PictureRecipe recipe);

 private:
  std::string m_FontPath;
  std::map<std::string, PictureRecipe> m_Entries;
};

}  // namespace engine
