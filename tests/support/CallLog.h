#pragma once
// What a test's listeners heard, in order. A recorder adds the name of each call
// it gets (a life-cycle hook, a pointer event); a channel is listened to with
// Note, which hands out a callback that adds a name of its own on every raise:
//
//     testsupport::CallLog log;
//     events.OnCollideInCorrectWall.Subscribe(log.Note<game::Action>("wrong"));
//     ...
//     EXPECT_EQ(log.Count("wrong"), 1);
//
// The test then compares Calls() with the sequence it expects, or counts one
// name. Note's callbacks are tracked objects: a raise after the log is gone
// calls nothing. A log stays where it was made (it cannot be copied or moved).
#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace testsupport {

class CallLog {
 public:
  CallLog() = default;
  CallLog(const CallLog&) = delete;
  CallLog& operator=(const CallLog&) = delete;

  void Add(std::string call) { m_Calls.push_back(std::move(call)); }
  const std::vector<std::string>& Calls() const { return m_Calls; }
  int Count(const std::string& call) const { return int(std::count(m_Calls.begin(), m_Calls.end(), call)); }
  bool Empty() const { return m_Calls.empty(); }
  size_t Size() const { return m_Calls.size(); }
  void Clear() { m_Calls.clear(); }

  // A callback (a game::Action or any Callback<> type) that adds call each time
  // it runs; the same name gives the same callback, so it can be unsubscribed.
  template <class Callback>
  Callback Note(const std::string& call) {
    auto it = std::find_if(m_Notes.begin(), m_Notes.end(), [&](const Entry& e) { return e.Call == call; });
    Entry& entry = it != m_Notes.end() ? *it : m_Notes.emplace_back(this, call);
    return Callback::Bind(&entry, &Entry::Run);
  }

 private:
  struct Entry : engine::Object {
    Entry(CallLog* log, std::string call) : Log(log), Call(std::move(call)) {}
    void Run() { Log->Add(Call); }
    CallLog* Log;
    std::string Call;
  };
  std::vector<std::string> m_Calls;
  std::deque<Entry> m_Notes;  // a deque: callbacks point at its entries
};

}  // namespace testsupport
