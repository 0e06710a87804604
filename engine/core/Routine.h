#pragma once
// Resumable routines. IRoutine is the step-by-step protocol (advance to the next
// suspension point, read what was yielded); Routine is a C++20 coroutine that
// implements it, so game code writes
//
//     engine::Routine FadeIn() { while (a < 1) { a += dt; co_yield nullptr; } }
//
// A yielded value is nothing (wait one frame), another routine (run it nested),
// or a plain value such as WaitSeconds. The engine resumes routines started on
// a component once per frame (Component::StartRoutine, run by RoutineScheduler);
// other code may step an IRoutine by hand.
#include <any>
// C++20 coroutines; a standard library that still ships them as the
// Coroutines TS (the browser toolchain's) is used through the same names.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class IRoutine;

// Waits understood by the engine's routine runner.
struct WaitSeconds {
  float Seconds = 0.f;  // game seconds: stands still while the time scale is 0
};
struct WaitRealSeconds {
  float Seconds = 0.f;
};
struct WaitFixedStep {};
struct WaitFrameEnd {};

class YieldValue {
 public:
  YieldValue() = default;
  YieldValue(std::nullptr_t) {}
  YieldValue(std::shared_ptr<IRoutine> routine) : m_Routine(std::move(routine)) {}
  template <class E,
            class = std::enable_if_t<std::is_base_of_v<IRoutine, std::decay_t<E>> && !std::is_lvalue_reference_v<E>>>
  YieldValue(E&& routine) : m_Routine(std::make_shared<std::decay_t<E>>(std::forward<E>(routine))) {}
  template <class T, class D = std::decay_t<T>,
            class = std::enable_if_t<!std::is_base_of_v<IRoutine, D> &&
                                     !std::is_convertible_v<D, std::shared_ptr<IRoutine>> &&
                                     !std::is_same_v<D, YieldValue> && !std::is_same_v<D, std::nullptr_t>>,
            class = void>
  YieldValue(T&& value) : m_Value(std::forward<T>(value)) {}

  bool IsRoutine() const { return m_Routine != nullptr; }
  bool IsNothing() const { return !m_Routine && !m_Value.has_value(); }
  const std::shared_ptr<IRoutine>& AsRoutine() const { return m_Routine; }
  const std::any& Value() const { return m_Value; }
  template <class T>
  const T* As() const {
    return std::any_cast<T>(&m_Value);
  }

 private:
  std::shared_ptr<IRoutine> m_Routine;
  std::any m_Value;
};

class IRoutine {
 public:
  virtual ~IRoutine() = default;
  // Runs to the next suspension point; false once the routine has finished.
  virtual bool MoveNext() = 0;
  virtual YieldValue Current() const = 0;
  virtual void Reset() {}
};

class Routine final : public IRoutine {
 public:
  struct promise_type {
    // Declared so the promise is never built from the coroutine's arguments.
    promise_type() noexcept {}
    YieldValue current;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    coro::suspend_always yield_value(YieldValue v) {
      current = std::move(v);
      return {};
    }
    void return_void() { current = YieldValue(); }
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      m_Handle = std::exchange(o.m_Handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() override { Destroy(); }

  bool MoveNext() override;
  YieldValue Current() const override { return m_Handle ? m_Handle.promise().current : YieldValue(); }
  bool Done() const { return !m_Handle || m_Handle.done(); }

 private:
  explicit Routine(coro::coroutine_handle<promise_type> h) : m_Handle(h) {}
  void Destroy() {
    if (m_Handle) m_Handle.destroy();
    m_Handle = {};
  }
  coro::coroutine_handle<promise_type> m_Handle;
};

}  // namespace engine
