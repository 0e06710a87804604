/*
 * Turns the catalogue's JSON text into picture recipes keyed by name, checking the fields of an
 * entry before it goes in. Parse reads the outer object first, then takes each list entry through
 * a chain of checks in which the first failure reports one problem and drops that entry. Only a
 * broken outer structure ends the reading early, and the catalogue returned then holds no
 * pictures. Entries that pass are stored through Add, and Find looks them up by exact name.
 */
#include "engine/resources/PictureCatalogue.h"

#include <nlohmann/json.hpp>

#include "engine/resources/ContentReader.h"
#include "engine/resources/HtmlColor.h"
#include "engine/resources/Resources.h"

namespace engine {

PictureCatalogue PictureCatalogue::Parse(const std::string& text, std::vector<Problem>* problems) {
  PictureCatalogue catalogue;
  auto problem = [&](std::string position, std::string reason) {
    if (problems) problems->push_back({std::move(position), std::move(reason)});
  };
  // Parsed by the content reader (its read cap and nesting depth).
  const ContentFile file(Resources::PICTURE_CATALOGUE, text, ContentMode::CollectAll);
  if (!file.IsParsed() || !file.Json()->is_object()) {
    problem("-", file.Problems().empty() ? "not a JSON object"
                                         : file.Problems()[0].Key() + ": " + file.Problems()[0].Reason());
    return catalogue;
  }
  const nlohmann::json& j = *file.Json();
  // The font is optional, and a value of the wrong type is reported without giving up the
  // pictures.
  if (const auto font = j.find("Font"); font != j.end()) {
    if (font->is_string())
      catalogue.m_FontPath = font->get<std::string>();
    else
      problem("Font", "expected a text");
  }
  const auto list = j.find("Pictures");
  if (list == j.end() || !list->is_array()) {
    problem("-", "expected an object with the array \"Pictures\"");
    return catalogue;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& entry = (*list)[i];
    const std::string pos = "Pictures[" + std::to_string(i) + "]";
    if (!entry.is_object()) {
      problem(pos, "expected an object");
      continue;
    }
    // An absent key succeeds with the fallback, while a key that is present with another type,
    // null included, fails. That is how an entry may omit a field but not misspell its value.
    auto text = [&](const char* key, const std::string& fallback, std::string& out) {
      const auto it = entry.find(key);
      if (it == entry.end()) {
        out = fallback;
        return true;
      }
      if (!it->is_string()) return false;
      out = it->get<std::string>();
      return true;
    };
    auto side = [&](const char* key, int32_t fallback, int32_t& out) {
      const auto it = entry.find(key);
      if (it == entry.end()) {
        out = fallback;
        return true;
      }
      if (!it->is_number_integer()) return false;
      // The range is tested in 64 bits before the narrowing cast: 4294967312 cut to 32 bits would
      // become 16 and pass as a good side.
      const int64_t v = it->get<int64_t>();
      if (v < MIN_SIDE || v > MAX_SIDE) return false;
      out = int32_t(v);
      return true;
    };
    PictureRecipe r;
    std::string background, foreground;
    if (!entry.contains("Name") || !text("Name", "", r.Name) || r.Name.empty()) {
      problem(pos, "missing or non-text \"Name\"");
      continue;
    }
    const std::string at = pos + " (" + r.Name + ")";
    if (!Resources::IsConfinedPath(r.Name)) {
      problem(at, "the name is not a path inside the Graphics folder");
      continue;
    }
    if (!text("Text", "", r.Text)) {
      problem(at, "\"Text\" is not a text");
      continue;
    }
    if (!text("Style", "card", r.Style) || !PicturePainter::IsKnownStyle(r.Style)) {
      problem(at, "unknown \"Style\"");
      continue;
    }
    if (!text("Icon", "", r.Icon) || !PicturePainter::IsKnownIcon(r.Icon)) {
      problem(at, "unknown \"Icon\"");
      continue;
    }
    // The fallback colours go through the parser too, so r.Background and r.Foreground are set on
    // one path whether or not the keys exist.
    if (!text("Background", "#FFFFFF", background) || !ParseHtmlColor(background, r.Background) ||
        !text("Foreground", "#000000", foreground) || !ParseHtmlColor(foreground, r.Foreground)) {
      problem(at, "\"Background\" or \"Foreground\" is not an HTML colour");
      continue;
    }
    if (!side("Width", 512, r.Width) || !side("Height", 384, r.Height)) {
      problem(at, "\"Width\" and \"Height\" must be whole numbers from " + std::to_string(MIN_SIDE) + " to " +
                      std::to_string(MAX_SIDE));
      continue;
    }
    // Add overwrites an entry of the same name, so this test is what makes the first of two
    // duplicates win.
    if (catalogue.m_Entries.count(r.Name)) {
      problem(at, "the name is used twice");
      continue;
    }
    catalogue.Add(std::move(r));
  }
  return catalogue;
}

const PictureRecipe* PictureCatalogue::Find(const std::string& name) const {
  const auto it = m_Entries.find(name);
  return it == m_Entries.end() ? nullptr : &it->second;
}

void PictureCatalogue::Add(PictureRecipe recipe) {
  // The key is copied out first because recipe, its Name included, is moved from in the next
  // statement.
  std::string name = recipe.Name;
  m_Entries[std::move(name)] = std::move(recipe);
}

}  // namespace engine
