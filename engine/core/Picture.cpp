#include "engine/core/Picture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

Picture::Picture(int32_t width, int32_t height, std::vector<uint8_t> rgba)
    : m_Width(width), m_Height(height), m_Rgba(std::move(rgba)) {}

std::shared_ptr<Picture> Picture::LoadFile(const std::string& path) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return nullptr;
  auto p = std::make_shared<Picture>(w, h, std::vector<uint8_t>(data, data + size_t(w) * h * 4));
  stbi_image_free(data);
  return p;
}

std::shared_ptr<Picture> Picture::Decode(const uint8_t* bytes, size_t size) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
  if (!data) return nullptr;
  auto p = std::make_shared<Picture>(w, h, std::vector<uint8_t>(data, data + size_t(w) * h * 4));
  stbi_image_free(data);
  return p;
}

bool Picture::SavePng(const std::string& path) const {
  if (!IsValid()) return false;
  return stbi_write_png(path.c_str(), m_Width, m_Height, 4, m_Rgba.data(), m_Width * 4) != 0;
}

}  // namespace engine
