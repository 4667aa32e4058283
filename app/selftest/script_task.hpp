#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace pelto::selftest {

namespace detail {

// What every step's promise shares: it starts suspended, and when it ends it
// hands control straight back to the step that awaited it.
struct ScriptPromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> done) noexcept {
            const auto next = done.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };

    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <class T>
struct ScriptPromise : ScriptPromiseBase {
    std::optional<T> value;
    void return_value(T result) { value = std::move(result); }
    T take() {
        if (error) std::rethrow_exception(error);
        return std::move(*value);
    }
};

template <>
struct ScriptPromise<void> : ScriptPromiseBase {
    void return_void() noexcept {}
    void take() {
        if (error) std::rethrow_exception(error);
    }
};

}  // namespace detail

// One step of the self-test's script: a coroutine that runs when awaited and
// hands its result to the step that awaited it. The run is one chain of such
// steps on the main thread; a step suspends only where it sleeps, and timers
// resume it, so the event loop keeps turning in between without a nested loop.
//
// The task owns its coroutine: destroying a suspended chain's outermost task
// destroys every step inside it, so a run whose owner goes away simply stops.
template <class T = void>
class ScriptTask {
public:
    struct promise_type : detail::ScriptPromise<T> {
        ScriptTask get_return_object() {
            return ScriptTask(std::coroutine_handle<promise_type>::from_promise(*this));
        }
    };

    ScriptTask(ScriptTask&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    ScriptTask& operator=(ScriptTask&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ScriptTask(const ScriptTask&) = delete;
    ScriptTask& operator=(const ScriptTask&) = delete;
    ~ScriptTask() {
        if (handle_) handle_.destroy();
    }

    // Awaiting a task runs it until it first suspends; its result comes back
    // when it has finished.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        handle_.promise().continuation = awaiting;
        return handle_;
    }
    T await_resume() { return handle_.promise().take(); }

    // For the outermost task, which nobody awaits: runs it until it first
    // suspends.
    void start() {
        if (handle_ && !handle_.done()) handle_.resume();
    }
    bool isDone() const { return !handle_ || handle_.done(); }

private:
    explicit ScriptTask(std::coroutine_handle<promise_type> handle) : handle_(handle) {}

    std::coroutine_handle<promise_type> handle_;
};

}  // namespace pelto::selftest
