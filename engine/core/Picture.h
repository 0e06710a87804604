#pragma once
// A decoded picture in memory: 8-bit RGBA rows, top row first. Renderers upload
// it as a texture; the resource layer loads it from PNG files.
//
// A picture loaded in the background knows its size at once (from the file's
// header) and gets its pixels when a worker has decoded them: Pixels() waits
// for them, IsDecoded() tells without waiting. Main thread only, like the
// objects that hold pictures.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Picture {
 public:
  Picture() = default;
  Picture(int32_t width, int32_t height, std::vector<uint8_t> rgba);
  Picture(const Picture&) = default;
  Picture(Picture&&) = default;
  Picture& operator=(const Picture&) = default;
  Picture& operator=(Picture&&) = default;
  // Large pixels are given back on a background worker.
  ~Picture();

  int32_t Width() const { return m_Width; }
  int32_t Height() const { return m_Height; }
  const std::vector<uint8_t>& Pixels() const {
    Settle();
    return m_Rgba;
  }
  std::vector<uint8_t>& MutablePixels() {
    Settle();
    return m_Rgba;
  }
  // A picture still decoding is valid: its pixels will be Width x Height.
  bool IsValid() const {
    return m_Width > 0 && m_Height > 0 && (m_Pending || m_Rgba.size() == size_t(m_Width) * m_Height * 4);
  }
  bool IsDecoded() const;
  // Bumped by whoever changes the pixels, so uploaded copies know to refresh.
  uint32_t Revision() const { return m_Revision; }
  void Touch() { ++m_Revision; }

  // Decodes a PNG (or any format stb reads) file; nullptr if it is missing or unreadable.
  static std::shared_ptr<Picture> LoadFile(const std::string& path);
  // Reads the file's header now and decodes the rest on a background worker;
  // nullptr if the file is missing or not a picture. Should the body turn out
  // broken, the pixels are transparent and a warning names the file.
  static std::shared_ptr<Picture> LoadFileInBackground(const std::string& path);
  static std::shared_ptr<Picture> Decode(const uint8_t* bytes, size_t size);
  // A picture whose pixels make() draws (width x height x 4 bytes, or the
  // picture stays transparent with a warning naming what). With ahead, a
  // background worker starts on it at once; otherwise, or when nobody has
  // asked for the pixels before, they are made by the first caller of
  // Pixels(). make() must not touch scene objects.
  static std::shared_ptr<Picture> MakeInBackground(int32_t width, int32_t height,
                                                   std::function<std::vector<uint8_t>()> make, std::string what,
                                                   bool ahead = true);
  // The text the picture was drawn from (MakeInBackground's callers set it),
  // empty for a picture read from a file.
  const std::string& DrawnText() const { return m_DrawnText; }
  void SetDrawnText(std::string text) { m_DrawnText = std::move(text); }
  // Writes a PNG; false on failure.
  bool SavePng(const std::string& path) const;

 private:
  struct Pending;  // shared with the worker decoding the pixels
  void Settle() const;
  // Runs a made picture's job unless a worker or reader has taken it already.
  static void RunIfUntaken(const std::shared_ptr<Pending>& pending);

  int32_t m_Width = 0;
  int32_t m_Height = 0;
  mutable std::vector<uint8_t> m_Rgba;
  mutable std::shared_ptr<Pending> m_Pending;
  uint32_t m_Revision = 0;
  std::string m_DrawnText;
};

}  // namespace engine
