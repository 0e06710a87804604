#include "engine/core/BackgroundWorkers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

#ifndef __EMSCRIPTEN__  // the page runs without threads: no pool
// Set once the pool is gone at the process's end: later work runs at once.
std::atomic<bool> g_PoolGone{false};

class Pool {
 public:
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(m_Mutex);
      m_Stopping = true;
    }
    m_Wake.notify_all();
    for (std::thread& t : m_Threads) t.join();
    g_PoolGone = true;
  }

  void Post(std::function<void()> work) {
    {
      std::lock_guard<std::mutex> lock(m_Mutex);
      m_Queue.push_back(std::move(work));
      if (m_Threads.size() < size_t(BackgroundWorkers::Count()) && m_Idle == 0)
        m_Threads.emplace_back([this] { Run(); });
    }
    m_Wake.notify_one();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;) {
      ++m_Idle;
      m_Wake.wait(lock, [this] { return m_Stopping || !m_Queue.empty(); });
      --m_Idle;
      if (m_Queue.empty()) return;  // stopping, and everything posted is done
      std::function<void()> work = std::move(m_Queue.front());
      m_Queue.pop_front();
      lock.unlock();
      work();
      lock.lock();
    }
  }

  std::mutex m_Mutex;
  std::condition_variable m_Wake;
  std::deque<std::function<void()>> m_Queue;
  std::vector<std::thread> m_Threads;
  int32_t m_Idle = 0;
  bool m_Stopping = false;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}
#endif

}  // namespace

void BackgroundWorkers::Post(std::function<void()> work) {
#ifdef __EMSCRIPTEN__
  work();  // the page runs without threads
#else
  if (g_PoolGone)
    work();  // posted while statics are torn down
  else
    ThePool().Post(std::move(work));
#endif
}

int32_t BackgroundWorkers::Count() {
  const int32_t cores = int32_t(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 1, 4);
}

}  // namespace engine
