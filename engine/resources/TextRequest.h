#pragma once
// One asynchronous read of a text resource, started by Resources::ReadTextAsync.
// The file is read on a worker thread; the owner polls IsDone() once per frame
// and, once it is true, reads Text() (nothing when the resource was missing or
// unreadable; Error() then says why). IsDone never blocks, except for a request
// made complete at its first poll (runs on fixed frames), where the first IsDone
// waits for the read and is true; the other accessors wait for the read if
// called early. Destroying a request waits for its read.
#include <future>
#include <optional>
#include <string>

namespace engine {

class TextRequest {
 public:
  struct Result {
    std::optional<std::string> text;
    std::string error;
  };

  TextRequest(std::string path, std::future<Result> pending, bool completeAtFirstPoll = false);
  TextRequest(const TextRequest&) = delete;
  TextRequest& operator=(const TextRequest&) = delete;

  const std::string& Path() const { return m_Path; }
  bool IsDone();
  // The text, or nullptr when the resource could not be read.
  const std::string* Text();
  const std::string& Error();

 private:
  void Finish();

  std::string m_Path;
  std::future<Result> m_Pending;
  std::optional<Result> m_Result;
  bool m_CompleteAtFirstPoll;
};

}  // namespace engine
