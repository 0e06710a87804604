#pragma once
// A scratch folder for tests that touch files, removed with everything in it afterwards.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace testsupport {

class TempDir {
 public:
  TempDir() {
    m_Path = std::filesystem::temp_directory_path() /
             ("qr_test_" + std::to_string(::getpid()) + "_" + std::to_string(s_Next++));
    std::filesystem::create_directories(m_Path);
  }
  ~TempDir() { std::filesystem::remove_all(m_Path); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return m_Path; }
  std::string Str() const { return m_Path.string(); }
  std::string File(const std::string& rel) const { return (m_Path / rel).string(); }
  // Writes text to rel (creating folders on the way); returns the file's path.
  std::string Write(const std::string& rel, const std::string& text) const {
    std::filesystem::create_directories((m_Path / rel).parent_path());
    std::ofstream(m_Path / rel, std::ios::binary) << text;
    return File(rel);
  }
  std::string Read(const std::string& rel) const {
    std::ifstream in(m_Path / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  int Entries() const {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(m_Path)) ++n;
    return n;
  }

 private:
  std::filesystem::path m_Path;
  static inline int s_Next = 0;
};

}  // namespace testsupport
