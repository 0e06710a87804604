#include "engine/core/Picture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <condition_variable>
#include <mutex>

#include "engine/core/BackgroundWorkers.h"
#include "engine/core/Log.h"

namespace engine {

struct Picture::Pending {
  std::mutex Mutex;
  std::condition_variable Done;
  bool Finished = false;
  bool Broken = false;
  std::string Path;
  std::vector<uint8_t> Rgba;
  // Work not yet taken by a worker or a waiting reader (MakeInBackground).
  std::function<std::vector<uint8_t>()> Make;
  size_t Size = 0;
};

void Picture::RunIfUntaken(const std::shared_ptr<Pending>& pending) {
  std::function<std::vector<uint8_t>()> make;
  {
    std::lock_guard<std::mutex> lock(pending->Mutex);
    if (!pending->Make) return;
    make = std::move(pending->Make);
    pending->Make = nullptr;
  }
  std::vector<uint8_t> rgba = make();
  const bool broken = rgba.size() != pending->Size;
  if (broken) rgba.assign(pending->Size, 0);
  std::lock_guard<std::mutex> lock(pending->Mutex);
  pending->Rgba = std::move(rgba);
  pending->Broken = broken;
  pending->Finished = true;
  pending->Done.notify_all();
}

Picture::Picture(int32_t width, int32_t height, std::vector<uint8_t> rgba)
    : m_Width(width), m_Height(height), m_Rgba(std::move(rgba)) {}

namespace {
// Giving a large block back to the system unmaps it page by page: for a stage's
// pictures that was most of the work of leaving the stage.
constexpr size_t FREE_ON_WORKER_BYTES = 64 * 1024;
}  // namespace

Picture::~Picture() {
  std::vector<uint8_t> rgba = std::move(m_Rgba);
  if (m_Pending && m_Pending.use_count() == 1) {
    // Nobody else waits for these pixels and the worker is done with them.
    std::lock_guard<std::mutex> lock(m_Pending->Mutex);
    if (rgba.empty()) rgba = std::move(m_Pending->Rgba);
  }
  // Otherwise a copy of this picture or the worker still decoding holds them.
  m_Pending.reset();
  if (rgba.capacity() >= FREE_ON_WORKER_BYTES)
    BackgroundWorkers::Post([rgba = std::move(rgba)]() mutable { std::vector<uint8_t>().swap(rgba); });
}

std::shared_ptr<Picture> Picture::LoadFile(const std::string& path) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return nullptr;
  auto p = std::make_shared<Picture>(w, h, std::vector<uint8_t>(data, data + size_t(w) * h * 4));
  stbi_image_free(data);
  return p;
}

std::shared_ptr<Picture> Picture::LoadFileInBackground(const std::string& path) {
  int w = 0, h = 0, n = 0;
  if (!stbi_info(path.c_str(), &w, &h, &n) || w <= 0 || h <= 0) return nullptr;
  auto picture = std::make_shared<Picture>();
  picture->m_Width = w;
  picture->m_Height = h;
  auto pending = std::make_shared<Pending>();
  pending->Path = path;
  picture->m_Pending = pending;
  BackgroundWorkers::Post([pending, w, h] {
    std::vector<uint8_t> rgba;
    bool broken = false;
    // Nobody holds the picture any more (its stage was left): skip the work.
    if (pending.use_count() > 1) {
      int dw = 0, dh = 0, dn = 0;
      unsigned char* data = stbi_load(pending->Path.c_str(), &dw, &dh, &dn, 4);
      broken = !data || dw != w || dh != h;  // also a file changed since its header was read
      if (broken)
        rgba.assign(size_t(w) * h * 4, 0);
      else
        rgba.assign(data, data + size_t(w) * h * 4);
      stbi_image_free(data);
    }
    std::lock_guard<std::mutex> lock(pending->Mutex);
    pending->Rgba = std::move(rgba);
    pending->Broken = broken;
    pending->Finished = true;
    pending->Done.notify_all();
  });
  return picture;
}

std::shared_ptr<Picture> Picture::MakeInBackground(int32_t width, int32_t height,
                                                   std::function<std::vector<uint8_t>()> make, std::string what,
                                                   bool ahead) {
  if (width <= 0 || height <= 0 || !make) return nullptr;
  auto picture = std::make_shared<Picture>();
  picture->m_Width = width;
  picture->m_Height = height;
  auto pending = std::make_shared<Pending>();
  pending->Path = std::move(what);
  pending->Make = std::move(make);
  pending->Size = size_t(width) * size_t(height) * 4;
  picture->m_Pending = pending;
  if (ahead)
    BackgroundWorkers::Post([pending] {
      // Nobody holds the picture any more (its stage was left): skip the work.
      if (pending.use_count() > 1) RunIfUntaken(pending);
    });
  return picture;
}

bool Picture::IsDecoded() const {
  if (!m_Pending) return true;
  std::lock_guard<std::mutex> lock(m_Pending->Mutex);
  return m_Pending->Finished;
}

void Picture::Settle() const {
  if (!m_Pending) return;
  std::shared_ptr<Pending> pending = std::move(m_Pending);
  RunIfUntaken(pending);  // not started yet: make it here rather than wait for a worker to get to it
  std::unique_lock<std::mutex> lock(pending->Mutex);
  pending->Done.wait(lock, [&] { return pending->Finished; });
  // A copy of this picture may share the work: leave the pixels for it too.
  m_Rgba = pending.use_count() > 1 ? pending->Rgba : std::move(pending->Rgba);
  if (pending->Broken) Log::Warning("Picture \"" + pending->Path + "\" could not be decoded; it stays transparent");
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
  const std::vector<uint8_t>& rgba = Pixels();
  return stbi_write_png(path.c_str(), m_Width, m_Height, 4, rgba.data(), m_Width * 4) != 0;
}

}  // namespace engine
