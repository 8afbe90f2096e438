#include "Thread.h"

#ifdef _WIN32
#include <windows.h>
#include <process.h>
#else
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace thread {

// What every thread runs: the object's Run, with every exception swallowed.
struct ThreadEntry {
    static void Body(Thread* self) {
        try {
            self->Run();
        } catch (...) {
            // A worker's failure must not end the installer.
        }
    }
};

void Thread::Run() {
    if (runnable_) runnable_->Run();
}

#ifdef _WIN32

namespace {

// The thread's argument.  It lives apart from the object, which may be gone
// by the time the thread runs, and the thread frees it.
struct StartBlock {
    Thread* self;
    bool abandoned = false;  // the object was destroyed before Start
};

unsigned __stdcall Entry(void* argument) {
    StartBlock* block = static_cast<StartBlock*>(argument);
    Thread* self = block->abandoned ? nullptr : block->self;
    delete block;
    if (self) ThreadEntry::Body(self);
    _endthreadex(0);
    return 0;
}

}  // namespace

struct Thread::Handle {
    HANDLE thread = nullptr;
    StartBlock* block = nullptr;  // the thread's until it runs
};

Thread::Thread(Runnable* runnable) : runnable_(runnable), handle_(std::make_unique<Handle>()) {
    handle_->block = new StartBlock{this};
    // The C runtime's starter, not CreateThread, so the runtime sets up its
    // per-thread state.
    const uintptr_t thread = _beginthreadex(nullptr, 0, Entry, handle_->block, CREATE_SUSPENDED, nullptr);
    if (thread == 0) {
        delete handle_->block;
        throw Error("Can't create thread.");
    }
    handle_->thread = reinterpret_cast<HANDLE>(thread);
}

Thread::~Thread() {
    if (!started_) {
        // Never started: let the thread end without running rather than
        // leave it suspended for the rest of the process.
        handle_->block->abandoned = true;
        ResumeThread(handle_->thread);
    }
    CloseHandle(handle_->thread);
}

void Thread::Start() {
    if (started_) throw Error("Thread can be started only once.");
    if (ResumeThread(handle_->thread) == static_cast<DWORD>(-1)) throw Error("Thread can not be started.");
    started_ = true;
}

bool Thread::Join(unsigned timeoutMs) {
    if (!started_) return true;
    return WaitForSingleObject(handle_->thread, timeoutMs == kForever ? INFINITE : timeoutMs) == WAIT_OBJECT_0;
}

bool Sleep(unsigned milliseconds) {
    ::Sleep(milliseconds);
    return true;
}

struct Lock::Impl {
    CRITICAL_SECTION section;
};

Lock::Lock() : impl_(std::make_unique<Impl>()) { InitializeCriticalSection(&impl_->section); }
Lock::~Lock() { DeleteCriticalSection(&impl_->section); }
void Lock::Acquire() { EnterCriticalSection(&impl_->section); }
void Lock::Release() { LeaveCriticalSection(&impl_->section); }

#else  // A portable stand-in with the same contract, for the native build.

namespace {

// The gate a suspended thread waits at; shared, since the thread may outlive
// its object.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    enum { kWaiting, kStarted, kAbandoned, kFinished } state = kWaiting;
};

}  // namespace

struct Thread::Handle {
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
};

Thread::Thread(Runnable* runnable) : runnable_(runnable), handle_(std::make_unique<Handle>()) {
    try {
        std::thread([gate = handle_->gate, self = this] {
            {
                std::unique_lock<std::mutex> lock(gate->mutex);
                gate->changed.wait(lock, [&] { return gate->state != Gate::kWaiting; });
                if (gate->state == Gate::kAbandoned) return;
            }
            ThreadEntry::Body(self);
            std::lock_guard<std::mutex> lock(gate->mutex);
            gate->state = Gate::kFinished;
            gate->changed.notify_all();
        }).detach();
    } catch (...) {
        throw Error("Can't create thread.");
    }
}

Thread::~Thread() {
    std::lock_guard<std::mutex> lock(handle_->gate->mutex);
    if (handle_->gate->state == Gate::kWaiting) {
        // Never started: the thread ends without running, instead of
        // waiting for ever as a suspended system thread would.
        handle_->gate->state = Gate::kAbandoned;
        handle_->gate->changed.notify_all();
    }
}

void Thread::Start() {
    if (started_) throw Error("Thread can be started only once.");
    {
        std::lock_guard<std::mutex> lock(handle_->gate->mutex);
        handle_->gate->state = Gate::kStarted;
    }
    handle_->gate->changed.notify_all();
    started_ = true;
}

bool Thread::Join(unsigned timeoutMs) {
    if (!started_) return true;
    std::unique_lock<std::mutex> lock(handle_->gate->mutex);
    auto finished = [&] { return handle_->gate->state == Gate::kFinished; };
    if (timeoutMs == kForever) {
        handle_->gate->changed.wait(lock, finished);
        return true;
    }
    return handle_->gate->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), finished);
}

struct Lock::Impl {
    std::mutex mutex;
};

Lock::Lock() : impl_(std::make_unique<Impl>()) {}
Lock::~Lock() = default;
void Lock::Acquire() { impl_->mutex.lock(); }
void Lock::Release() { impl_->mutex.unlock(); }

bool Sleep(unsigned milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return true;
}

#endif

}  // namespace thread
