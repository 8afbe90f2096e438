#include "Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace {

// A one-way signal between threads.  Waiting has a generous deadline only
// so that a broken thread fails the test instead of hanging it.
class Signal {
public:
    void Raise() {
        std::lock_guard<std::mutex> lock(mutex_);
        raised_ = true;
        changed_.notify_all();
    }
    bool Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [this] { return raised_; });
    }
    bool Raised() {
        std::lock_guard<std::mutex> lock(mutex_);
        return raised_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool raised_ = false;
};

// Counts its runs and raises `done` at the end of each.
class CountingRunnable : public thread::Runnable {
public:
    void Run() override {
        ++runs;
        done.Raise();
    }
    std::atomic<int> runs{0};
    Signal done;
};

// Runs another thread to its end: a point by which a thread that was free
// to run has had every chance to.
void RunAnotherThreadToItsEnd() {
    CountingRunnable other;
    thread::Thread thread(&other);
    thread.Start();
    ASSERT_TRUE(other.done.Wait());
}

TEST(Thread, RunsOnlyAfterStart) {
    CountingRunnable body;
    thread::Thread thread(&body);
    EXPECT_FALSE(thread.Started());
    RunAnotherThreadToItsEnd();
    EXPECT_EQ(body.runs, 0);
    thread.Start();
    EXPECT_TRUE(thread.Started());
    ASSERT_TRUE(body.done.Wait());
    EXPECT_EQ(body.runs, 1);
}

TEST(Thread, SecondStartThrowsAndTheBodyRunsOnce) {
    CountingRunnable body;
    thread::Thread thread(&body);
    thread.Start();
    try {
        thread.Start();
        FAIL() << "started twice";
    } catch (const thread::Thread::Error& error) {
        EXPECT_STREQ(error.Message(), "Thread can be started only once.");
        EXPECT_STREQ(error.ClassName(), "class Thread");
    }
    ASSERT_TRUE(body.done.Wait());
    RunAnotherThreadToItsEnd();
    EXPECT_EQ(body.runs, 1);
}

TEST(Thread, ErrorIsAGenericError) {
    try {
        throw thread::Thread::Error("Can't create thread.");
    } catch (const thread::GenericError& error) {
        EXPECT_STREQ(error.ClassName(), "class Thread");
        EXPECT_STREQ(error.Message(), "Can't create thread.");
    }
}

// The thrown object tells when it is destroyed, which happens only once a
// handler has caught it and finished.
struct Thrown {
    explicit Thrown(Signal* s) : swallowed(s) {}
    Thrown(const Thrown&) = delete;
    ~Thrown() { swallowed->Raise(); }
    Signal* swallowed;
};

class ThrowingThread : public thread::Thread {
public:
    explicit ThrowingThread(Signal* swallowed) : swallowed_(swallowed) {}

protected:
    void Run() override { throw Thrown(swallowed_); }

private:
    Signal* swallowed_;
};

TEST(Thread, ExceptionLeavingRunIsSwallowed) {
    Signal swallowed;
    ThrowingThread thread(&swallowed);
    thread.Start();
    // Reaching here at all after the wait means the process lives on.
    EXPECT_TRUE(swallowed.Wait());
}

// Blocks in Run until released, touching nothing of the thread object.
class BlockingRunnable : public thread::Runnable {
public:
    void Run() override {
        entered.Raise();
        release.Wait();
        finished.Raise();
    }
    Signal entered, release, finished;
};

TEST(Thread, DestroyingTheObjectLeavesTheThreadRunning) {
    BlockingRunnable body;
    {
        thread::Thread thread(&body);
        thread.Start();
        ASSERT_TRUE(body.entered.Wait());
    }
    EXPECT_FALSE(body.finished.Raised());
    body.release.Raise();
    EXPECT_TRUE(body.finished.Wait());
}

TEST(Thread, ObjectDestroyedBeforeStartNeverRuns) {
    CountingRunnable body;
    { thread::Thread thread(&body); }
    RunAnotherThreadToItsEnd();
    EXPECT_EQ(body.runs, 0);
}

TEST(Thread, JoinWaitsForTheEndOfTheBody) {
    BlockingRunnable body;
    thread::Thread thread(&body);
    EXPECT_TRUE(thread.Join(0)) << "a thread never started has nothing to wait for";
    thread.Start();
    ASSERT_TRUE(body.entered.Wait());
    EXPECT_FALSE(thread.Join(20)) << "the body still blocks";
    body.release.Raise();
    EXPECT_TRUE(thread.Join());
    EXPECT_TRUE(body.finished.Raised());
    EXPECT_TRUE(thread.Join(0)) << "an ended thread stays ended";
}

TEST(Thread, JoinSeesTheEndOfABodyThatThrew) {
    Signal swallowed;
    ThrowingThread thread(&swallowed);
    thread.Start();
    EXPECT_TRUE(thread.Join());
    EXPECT_TRUE(swallowed.Raised());
}

// Each of two threads reads the shared count, sleeps a millisecond and
// writes it back one higher, under the lock: any update lost shows that the
// two were inside together.
class LockedCounter : public thread::Runnable {
public:
    LockedCounter(thread::Lock& lock, int& count) : lock_(lock), count_(count) {}
    void Run() override {
        for (int i = 0; i < kRounds; ++i) {
            thread::Locked locked(lock_);
            const int seen = count_;
            thread::Sleep(1);
            count_ = seen + 1;
        }
    }
    static constexpr int kRounds = 50;

private:
    thread::Lock& lock_;
    int& count_;
};

TEST(Lock, KeepsASecondThreadOutUntilReleased) {
    thread::Lock lock;
    int count = 0;
    LockedCounter first(lock, count), second(lock, count);
    thread::Thread a(&first), b(&second);
    a.Start();
    b.Start();
    ASSERT_TRUE(a.Join());
    ASSERT_TRUE(b.Join());
    EXPECT_EQ(count, 2 * LockedCounter::kRounds);
}

TEST(Sleep, ReturnsTrue) { EXPECT_TRUE(thread::Sleep(1)); }

}  // namespace
