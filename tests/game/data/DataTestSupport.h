#pragma once
// A scratch folder for data tests, removed afterwards.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace datatest {

class TempDir {
 public:
  TempDir() {
    m_Path = std::filesystem::temp_directory_path() /
             ("qr_data_" + std::to_string(::getpid()) + "_" + std::to_string(s_Next++));
    std::filesystem::create_directories(m_Path);
  }
  ~TempDir() { std::filesystem::remove_all(m_Path); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return m_Path; }
  std::string Str() const { return m_Path.string(); }
  void Write(const std::string& rel, const std::string& text) const {
    std::filesystem::create_directories((m_Path / rel).parent_path());
    std::ofstream(m_Path / rel, std::ios::binary) << text;
  }
  std::string Read(const std::string& rel) const {
    std::ifstream in(m_Path / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path m_Path;
  static inline int s_Next = 0;
};

}  // namespace datatest
