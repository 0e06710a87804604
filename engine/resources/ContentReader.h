#pragma once
// The one reader of authored JSON files (data tables, tuning files,
// characters, animations, particle looks, the interface layout). A file is
// parsed once by ContentFile: a regular file within MAX_FILE_BYTES, JSON
// nested at most MAX_DEPTH deep. Its values are read through ContentNode's
// typed getters, each carrying its bounds (Number(key, min, max),
// Count(key, max), Color(key), List(key, maxLength), ...). Every problem is
// one line in one format, naming the file, the key and the reason:
//   Tuning/PlayerData.json: m_ForwardMoveSpeed: expected a number from 0 to 1000, found -1
// In the game's mode (ContentMode::FirstProblemThrows) the first problem
// throws ContentError. In the checker's mode (ContentMode::CollectAll) every
// problem is kept in the file's Problems() and the getter returns a value
// inside its bounds, so the read goes on and finds the rest. Warnings (keys a
// record carries that nothing reads) are kept in both modes and never throw.
//
// Only this reader's sources (and the parsers that must) include the JSON
// library's full header; users see the forward declarations.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string key, std::string reason);
  const std::string& File() const { return m_File; }  // "Tuning/PlayerData.json"
  const std::string& Key() const { return m_Key; }    // "m_FollowCamera.m_Offset", "-" for the file itself
  const std::string& Reason() const { return m_Reason; }

 private:
  std::string m_File, m_Key, m_Reason;
};

enum class ContentMode { FirstProblemThrows, CollectAll };

class ContentNode;

class ContentFile {
 public:
  // Far above any file the game ships (the largest is some 100 KiB), and low
  // enough that the parsed tree of any file fits in a small budget of memory.
  static constexpr size_t MAX_FILE_BYTES = size_t(8) << 20;
  // Arrays and objects inside each other: the deepest shipped file has 6.
  static constexpr int32_t MAX_DEPTH = 32;

  // Parses text as the file named name (how errors name it).
  ContentFile(std::string name, const std::string& text, ContentMode mode = ContentMode::FirstProblemThrows);
  // Reads the resource path ("Tuning/PlayerData.json") from the resource roots.
  static ContentFile FromResource(const std::string& path, ContentMode mode = ContentMode::FirstProblemThrows);
  // Reads dir/path from the file system; errors name path.
  static ContentFile FromFolder(const std::string& dir, const std::string& path,
                                ContentMode mode = ContentMode::FirstProblemThrows);
  ~ContentFile();
  ContentFile(ContentFile&&) noexcept;
  ContentFile& operator=(ContentFile&&) noexcept;

  const std::string& Name() const;
  // Whether the text was read and parsed (a collected file may hold nothing).
  bool IsParsed() const;
  ContentNode Root() const;
  // The text's JSON tree (null when not parsed).
  const nlohmann::json* Json() const;
  const std::vector<ContentError>& Problems() const;
  const std::vector<ContentError>& Warnings() const;
  // Reports a problem of the whole file or a key in it (throws in the game's mode).
  void Fail(const std::string& key, const std::string& reason) const;

  // "line L, column C" of a byte offset into text (both from 1).
  static std::string DescribePosition(const std::string& text, size_t byteOffset);
  // A short quotation of a value for messages; never serialises more than
  // the quotation shows (a deep or huge value is described, not printed).
  static std::string Quote(const nlohmann::json& value);

  struct State;

 private:
  ContentFile(std::string name, ContentMode mode);
  void Parse(const std::string& text);
  std::unique_ptr<State> m_State;
};

// One value of a file (an object, an array element, ...): a view that lives
// as long as its ContentFile. A node that could not be found in the
// collect-all mode is empty, and its getters quietly give their defaults (the
// problem was reported where it was found).
class ContentNode {
 public:
  ContentNode() = default;
  ContentNode(const ContentFile::State* file, const nlohmann::json* value, std::string path);

  bool IsEmpty() const { return m_Value == nullptr; }
  bool IsObject() const;
  bool IsArray() const;
  bool IsText() const;
  bool IsNumber() const;
  bool Has(const std::string& key) const;
  // The key path of this node ("m_Buildings[2]"; empty for the root).
  const std::string& Path() const { return m_Path; }
  std::string KeyPath(const std::string& key) const;
  const nlohmann::json* Json() const { return m_Value; }
  std::vector<std::string> Keys() const;

  // Members of an object; each throws (or collects) on a missing key or a
  // value of the wrong kind or outside its bounds.
  float Number(const std::string& key, float min, float max) const;
  // Above 0 (and at most max).
  float Positive(const std::string& key, float max) const;
  int32_t Integer(const std::string& key, int32_t min, int32_t max) const;
  // A whole number from 0 to max.
  int32_t Count(const std::string& key, int32_t max) const;
  bool Flag(const std::string& key) const;
  std::string Text(const std::string& key, size_t maxLength = MAX_TEXT_LENGTH) const;
  // An HTML colour text ("#FFCC00", "white").
  glm::vec4 Color(const std::string& key) const;
  // [x, y], [x, y, z] and [r, g, b, a] of numbers from min to max.
  glm::vec2 Vec2(const std::string& key, float min, float max) const;
  glm::vec3 Vec3(const std::string& key, float min, float max) const;
  glm::vec4 Vec4(const std::string& key, float min, float max) const;
  ContentNode Object(const std::string& key) const;
  // The elements of an array of at most maxLength (and at least minLength).
  std::vector<ContentNode> List(const std::string& key, size_t maxLength, size_t minLength = 0) const;
  // Any value under key (for a reader that looks at its kind itself).
  ContentNode Member(const std::string& key) const;

  // This node itself as a value of a kind (array elements, members).
  float AsNumber(float min, float max) const;
  int32_t AsInteger(int32_t min, int32_t max) const;
  bool AsFlag() const;
  std::string AsText(size_t maxLength = MAX_TEXT_LENGTH) const;
  glm::vec4 AsColor() const;
  std::vector<ContentNode> AsList(size_t maxLength, size_t minLength = 0) const;
  // This node as an object (an empty node unless it is one; reported).
  ContentNode AsObject() const;

  // Reports a problem under this node (key empty: the node itself).
  void Fail(const std::string& key, const std::string& reason) const;
  void Warn(const std::string& key, const std::string& reason) const;

  static constexpr size_t MAX_TEXT_LENGTH = 4096;

 private:
  float NumberOf(const nlohmann::json& v, const std::string& key, float min, float max) const;
  int32_t IntegerOf(const nlohmann::json& v, const std::string& key, int32_t min, int32_t max) const;
  std::vector<ContentNode> ListOf(const nlohmann::json& v, const std::string& key, size_t maxLength,
                                  size_t minLength) const;
  template <int N>
  void Numbers(const std::string& key, float min, float max, float* out) const;

  const ContentFile::State* m_File = nullptr;
  const nlohmann::json* m_Value = nullptr;
  std::string m_Path;
};

}  // namespace engine
