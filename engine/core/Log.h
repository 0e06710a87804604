#pragma once
// The engine's debug log. Lines go to every sink that is attached (stderr by
// default); tests attach a LogCapture to read what was written. Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel : int32_t { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Returns an id for RemoveSink. While any sink is attached, stderr is silent
  // unless SetEchoToStderr(true) was called.
  static int32_t AddSink(Sink sink);
  static void RemoveSink(int32_t id);
  static void SetEchoToStderr(bool echo);
  static void SetMinimumStderrLevel(LogLevel level);
};

// Records every line written while it lives.
class LogCapture {
 public:
  struct Line {
    LogLevel Level;
    std::string Text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return m_Lines; }
  int32_t Count(std::string_view text) const;  // lines equal to text
  int32_t CountContaining(std::string_view text) const;
  int32_t CountLevel(LogLevel level) const;
  void Clear() { m_Lines.clear(); }

 private:
  std::vector<Line> m_Lines;
  int32_t m_SinkId;
};

}  // namespace engine
