// The runtime's thread primitives (RuntimeThreads.cpp), linked into this
// test as into setup.exe: what the C++ runtime does with them across
// threads.  A plain program, not a GoogleTest one: GoogleTest's own locks
// and clocks would bring the POSIX thread library back, and the link would
// refuse the two together.  So would std::thread: the threads are Win32
// ones.  Run with a case's name, it runs that case; without, all of them.

#include <pthread.h>
#include <windows.h>
#include <process.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int failures = 0;

// Reports a failed expectation and counts it; the case goes on.
#define EXPECT(condition)                                                        \
    do {                                                                         \
        if (!(condition)) {                                                      \
            std::printf("%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
            ++failures;                                                          \
        }                                                                        \
    } while (false)

struct Start {
    const std::function<void(int)>* body;
    int index;
};

unsigned __stdcall StartOne(void* argument) {
    const Start* start = static_cast<const Start*>(argument);
    (*start->body)(start->index);
    return 0;
}

// Runs body(i) on `count` threads released at once; returns when all ended.
void RunTogether(int count, const std::function<void(int)>& body) {
    std::vector<Start> starts(count);
    std::vector<HANDLE> threads;
    for (int i = 0; i < count; ++i) {
        starts[i] = {&body, i};
        const uintptr_t thread = _beginthreadex(nullptr, 0, StartOne, &starts[i], CREATE_SUSPENDED, nullptr);
        EXPECT(thread != 0);
        if (thread == 0) break;
        threads.push_back(reinterpret_cast<HANDLE>(thread));
    }
    for (HANDLE thread : threads) ResumeThread(thread);
    // A minute for them all, so a case that hangs fails in a minute.
    const DWORD deadline = GetTickCount() + 60000;
    for (HANDLE thread : threads) {
        const DWORD now = GetTickCount();
        const DWORD left = static_cast<LONG>(deadline - now) > 0 ? deadline - now : 0;
        EXPECT(WaitForSingleObject(thread, left) == WAIT_OBJECT_0);
        CloseHandle(thread);
    }
}

std::atomic<int> slowConstructions{0};

struct Slow {
    Slow() : value(++slowConstructions) { Sleep(30); }
    int value;
};

const Slow& SharedSlow() {
    static const Slow slow;
    return slow;
}

std::atomic<int> failingAttempts{0};

struct FailsFirst {
    FailsFirst() {
        Sleep(20);
        if (++failingAttempts == 1) throw std::runtime_error("first attempt");
    }
};

const FailsFirst* SharedFailsFirst() {
    static const FailsFirst once;
    return &once;
}


std::atomic<int> onceRuns{0};
std::atomic<bool> onceFinished{false};

void SlowOnce() {
    ++onceRuns;
    Sleep(30);
    onceFinished = true;
}

// The runtime sets up its thread slot and unwinder tables through a once
// flag: the first caller runs the function, and a caller that comes while
// it runs returns only after it has finished.
void AOnceFunctionRunsOnceAndLaterCallersWaitForIt() {
    pthread_once_t once = PTHREAD_ONCE_INIT;
    std::atomic<int> early{0};
    RunTogether(8, [&](int) {
        pthread_once(&once, SlowOnce);
        if (!onceFinished) ++early;
    });
    EXPECT(onceRuns.load() == 1);
    EXPECT(early.load() == 0);
}

// A statically initialised mutex (normal or recursive) keeps out other
// threads from its first lock on, when all of them lock it first at once.
// The recursive one is locked twice by its owner.
void AMutexKeepsOutOtherThreads() {
    for (pthread_mutex_t initial : {PTHREAD_MUTEX_INITIALIZER, PTHREAD_RECURSIVE_MUTEX_INITIALIZER}) {
        const bool recursive = initial == PTHREAD_RECURSIVE_MUTEX_INITIALIZER;
        pthread_mutex_t mutex = initial;
        long counter = 0;  // not atomic: the mutex alone guards it
        RunTogether(8, [&](int) {
            for (int i = 0; i < 5000; ++i) {
                pthread_mutex_lock(&mutex);
                if (recursive) pthread_mutex_lock(&mutex);
                const long seen = counter;
                if (i % 1000 == 0) Sleep(1);  // a wide window for a second owner
                counter = seen + 1;
                if (recursive) pthread_mutex_unlock(&mutex);
                pthread_mutex_unlock(&mutex);
            }
        });
        EXPECT(counter == 8 * 5000);
        pthread_mutex_destroy(&mutex);
    }
}

// Eight threads reach a static while the first is still building it: the
// others wait, and all see the one object built once.  A static whose first
// build throws is built again by a waiting thread, once.
void AStaticIsBuiltOnceWhileOtherThreadsWait() {
    std::vector<const Slow*> seen(8);
    RunTogether(8, [&](int i) { seen[i] = &SharedSlow(); });
    EXPECT(slowConstructions.load() == 1);
    for (const Slow* slow : seen) {
        EXPECT(slow == &SharedSlow());
        EXPECT(slow->value == 1);
    }

    std::atomic<int> threw{0};
    std::vector<const FailsFirst*> built(8);
    RunTogether(8, [&](int i) {
        try {
            built[i] = SharedFailsFirst();
        } catch (const std::runtime_error&) {
            ++threw;
        }
    });
    EXPECT(failingAttempts.load() == 2);
    EXPECT(threw.load() == 1);
    for (const FailsFirst* object : built) EXPECT(object == nullptr || object == SharedFailsFirst());
}

// Each thread's exception state is its own: threads throwing, rethrowing and
// catching at the same time each catch their own exception, and count only
// their own exceptions in flight.
void ThreadsThrowingAtOnceEachCatchTheirOwn() {
    constexpr int kThreads = 8;
    constexpr int kRounds = 500;
    std::vector<int> wrong(kThreads, 0);
    RunTogether(kThreads, [&](int i) {
        const std::string mine = "thread " + std::to_string(i);
        for (int round = 0; round < kRounds; ++round) {
            try {
                try {
                    throw std::runtime_error(mine);
                } catch (const std::exception&) {
                    Sleep(0);
                    if (std::uncaught_exceptions() != 0) ++wrong[i];
                    throw;
                }
            } catch (const std::runtime_error& error) {
                if (error.what() != mine) ++wrong[i];
            }
        }
    });
    for (int i = 0; i < kThreads; ++i) EXPECT(wrong[i] == 0);
}


std::atomic<int> destroyed{0};
std::atomic<void*> destroyedValue{nullptr};

void CountDestroyed(void* value) {
    ++destroyed;
    destroyedValue = value;
}


// A thread slot's destructor runs when its thread ends, for a thread that
// set a value, and not for one that did not.  The runtime frees each
// thread's exception state this way.
void ASlotsDestructorRunsWhenItsThreadEnds() {
    pthread_key_t key = 0;
    EXPECT(pthread_key_create(&key, CountDestroyed) == 0);
    static int marker;
    RunTogether(1, [&](int) { pthread_setspecific(key, &marker); });
    EXPECT(destroyed.load() == 1);
    EXPECT(destroyedValue.load() == &marker);

    RunTogether(1, [](int) {});
    EXPECT(destroyed.load() == 1);
}

// A handler can still read the system error that led to the throw.
void TheLastErrorSurvivesAThrow() {
    for (DWORD error : {DWORD{ERROR_ACCESS_DENIED}, DWORD{ERROR_DISK_FULL}, DWORD{0x12345}}) {
        try {
            SetLastError(error);
            throw std::runtime_error("failed");
        } catch (const std::runtime_error&) {
            EXPECT(GetLastError() == error);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const struct {
        const char* name;
        void (*run)();
    } cases[] = {
        {"AOnceFunctionRunsOnceAndLaterCallersWaitForIt", AOnceFunctionRunsOnceAndLaterCallersWaitForIt},
        {"AMutexKeepsOutOtherThreads", AMutexKeepsOutOtherThreads},
        {"AStaticIsBuiltOnceWhileOtherThreadsWait", AStaticIsBuiltOnceWhileOtherThreadsWait},
        {"ThreadsThrowingAtOnceEachCatchTheirOwn", ThreadsThrowingAtOnceEachCatchTheirOwn},
        {"ASlotsDestructorRunsWhenItsThreadEnds", ASlotsDestructorRunsWhenItsThreadEnds},
        {"TheLastErrorSurvivesAThrow", TheLastErrorSurvivesAThrow},
    };
    bool ran = false;
    for (const auto& testCase : cases) {
        if (argc > 1 && std::strcmp(argv[1], testCase.name) != 0) continue;
        std::printf("%s\n", testCase.name);
        testCase.run();
        ran = true;
    }
    if (!ran) {
        std::printf("no case named %s\n", argv[1]);
        return 2;
    }
    std::printf("%d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
