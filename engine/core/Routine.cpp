/*
 * Resumes a coroutine by one step and rethrows, just once, an exception its body let escape.
 */
#include "engine/core/Routine.h"

namespace engine {

bool Routine::MoveNext() {
  if (!m_Handle || m_Handle.done()) return false;
  m_Handle.resume();
  if (auto e = m_Handle.promise().error) {
    m_Handle.promise().error = nullptr;
    std::rethrow_exception(e);
  }
  return !m_Handle.done();
}

}  // namespace engine
