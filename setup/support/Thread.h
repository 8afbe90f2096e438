#pragma once
// The installer's thread class, the only place where threads are created.
// A thread is created suspended, started once, and lives independently of
// its object: destroying the object neither waits for nor stops the thread.

#include <memory>

namespace thread {

// Base of the thread library's errors: two constant texts, never owned.
class GenericError {
public:
    GenericError(const char* className, const char* message) : className_(className), message_(message) {}
    const char* ClassName() const { return className_; }
    const char* Message() const { return message_; }

private:
    const char* className_;
    const char* message_;
};

// What a thread without a body of its own runs.
class Runnable {
public:
    virtual ~Runnable() = default;
    virtual void Run() = 0;
};

class Thread {
public:
    class Error : public GenericError {
    public:
        explicit Error(const char* message) : GenericError("class Thread", message) {}
    };

    // Creates the thread suspended; it will call Run on this object.  The
    // runnable (not owned, may be null) is what the default Run calls; it
    // must outlive the thread.  Throws Error("Can't create thread.").
    explicit Thread(Runnable* runnable = nullptr);
    // Lets go of the thread without waiting: a running thread goes on; one
    // never started never runs.  The thread calls Run on this object, so a
    // started object must live until its thread has entered Run, and longer
    // if Run uses the object's members.
    virtual ~Thread();

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Lets the thread run.  Throws Error("Thread can be started only once.")
    // on a second call and Error("Thread can not be started.") when the
    // system refuses (the thread then counts as not started).
    void Start();
    bool Started() const { return started_; }

    // Waits up to `timeoutMs` milliseconds (kForever: without limit) for the
    // thread to end.  True when it has ended, or was never started (it then
    // never runs); false when it still runs after the wait.  Does not stop
    // the thread.  A thread that sends messages to windows of the waiting
    // thread must be waited for in short slices, with those messages
    // handled between them.
    static constexpr unsigned kForever = 0xFFFFFFFFu;
    bool Join(unsigned timeoutMs = kForever);

protected:
    // The thread's body.  Any exception leaving it is swallowed, so a thread
    // never ends the process.  The default calls the runnable, if any, and
    // touches the object no more once the runnable has been called.
    virtual void Run();

private:
    struct Handle;  // the system's thread and what starting it needs
    friend struct ThreadEntry;

    Runnable* runnable_;
    bool started_ = false;
    std::unique_ptr<Handle> handle_;
};

// A lock between the installer's threads.  On Windows a critical section:
// the standard mutex would bring the runtime's system_error machinery into
// every program (tens of kilobytes of setup.exe) for a failure a critical
// section cannot have.
class Lock {
public:
    Lock();
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    void Acquire();
    void Release();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Holds a Lock for the life of the object.
class Locked {
public:
    explicit Locked(Lock& lock) : lock_(lock) { lock_.Acquire(); }
    ~Locked() { lock_.Release(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    Lock& lock_;
};

// Suspends the calling thread for `milliseconds`; returns true.
bool Sleep(unsigned milliseconds);

}  // namespace thread
