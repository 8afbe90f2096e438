// The few thread primitives the static C++ runtime asks of its POSIX thread
// layer, over Win32 calls that every system from Windows 95 on has.
//
// The runtime (libstdc++ and libgcc, built for POSIX threads) calls them for
// three things only: guarding the first run of a function-local static,
// the lock of its emergency exception pool and of the unwinder's frame
// tables, and the thread-local slot behind each thread's exception state.
// Linked into a program, these definitions answer those calls, so the whole
// POSIX thread library (32 KB of the i686 setup.exe) stays out.  Our
// own threads are Win32 threads (support/Thread.cpp) and need none of it.
// Should the runtime ever ask for anything else, that function comes from
// the library together with its own definitions of these, and the link
// stops on the duplicates: it cannot mix the two silently.
//
// The library's header declares them, so the compiler holds each definition
// to its declaration.  A mutex or condition is a pointer-sized word with
// static initialisers, a once flag a long, a key a TLS index.

#include <pthread.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>

namespace {

// A mutex word not yet given its critical section: a static initialiser
// (normal, error-checking, recursive) or a zeroed word.
bool Unset(pthread_mutex_t word) {
    return word == PTHREAD_MUTEX_INITIALIZER || word == PTHREAD_ERRORCHECK_MUTEX_INITIALIZER ||
           word == PTHREAD_RECURSIVE_MUTEX_INITIALIZER || word == 0;
}

CRITICAL_SECTION* NewSection() {
    auto* section = static_cast<CRITICAL_SECTION*>(std::malloc(sizeof(CRITICAL_SECTION)));
    if (section) InitializeCriticalSection(section);
    return section;
}

void FreeSection(CRITICAL_SECTION* section) {
    DeleteCriticalSection(section);
    std::free(section);
}

// The mutex's critical section, made at its first use; null when memory ran
// out.  Two threads may race to make it: one wins, the other frees its own.
CRITICAL_SECTION* SectionOf(pthread_mutex_t* mutex) {
    pthread_mutex_t word = __atomic_load_n(mutex, __ATOMIC_ACQUIRE);
    if (!Unset(word)) return reinterpret_cast<CRITICAL_SECTION*>(word);
    CRITICAL_SECTION* made = NewSection();
    if (!made) return nullptr;
    if (__atomic_compare_exchange_n(mutex, &word, reinterpret_cast<pthread_mutex_t>(made), false, __ATOMIC_ACQ_REL,
                                    __ATOMIC_ACQUIRE))
        return made;
    FreeSection(made);
    return reinterpret_cast<CRITICAL_SECTION*>(word);
}

enum : pthread_once_t { kOnceNotRun = PTHREAD_ONCE_INIT, kOnceRunning, kOnceDone };

}  // namespace

// The C runtime's own list of TLS destructors, run as each thread ends (and
// for the first thread as the process ends).
extern "C" int ___w64_mingwthr_add_key_dtor(DWORD key, void (*destructor)(void*));

extern "C" {

// Runs `function` once for the flag; a second caller waits until that run
// has finished.  Sleep(1), not Sleep(0), so a waiter cannot starve a running
// thread of lower priority.
int pthread_once(pthread_once_t* once, void (*function)()) {
    if (__atomic_load_n(once, __ATOMIC_ACQUIRE) == kOnceDone) return 0;
    pthread_once_t expected = kOnceNotRun;
    if (__atomic_compare_exchange_n(once, &expected, kOnceRunning, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
        function();
        __atomic_store_n(once, kOnceDone, __ATOMIC_RELEASE);
        return 0;
    }
    while (__atomic_load_n(once, __ATOMIC_ACQUIRE) != kOnceDone) Sleep(1);
    return 0;
}

// Every mutex is recursive, as a critical section is; the runtime never
// relies on a mutex refusing its owner.
int pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t* /*attributes*/) {
    CRITICAL_SECTION* section = NewSection();
    if (!section) return ENOMEM;
    *mutex = reinterpret_cast<pthread_mutex_t>(section);
    return 0;
}

int pthread_mutex_destroy(pthread_mutex_t* mutex) {
    if (!Unset(*mutex)) FreeSection(reinterpret_cast<CRITICAL_SECTION*>(*mutex));
    *mutex = PTHREAD_MUTEX_INITIALIZER;
    return 0;
}

// Locking and unlocking keep the thread's last error: the runtime locks
// while an exception is thrown, and a handler may still ask for the error
// that caused it.
int pthread_mutex_lock(pthread_mutex_t* mutex) {
    const DWORD lastError = GetLastError();
    CRITICAL_SECTION* section = SectionOf(mutex);
    if (!section) return ENOMEM;
    EnterCriticalSection(section);
    SetLastError(lastError);
    return 0;
}

int pthread_mutex_unlock(pthread_mutex_t* mutex) {
    const pthread_mutex_t word = __atomic_load_n(mutex, __ATOMIC_ACQUIRE);
    if (Unset(word)) return EPERM;
    const DWORD lastError = GetLastError();
    LeaveCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(word));
    SetLastError(lastError);
    return 0;
}

// A condition that wakes its waiter a millisecond later, whether signalled
// or not.  Waking without a signal is allowed, and the one user (a thread
// waiting for another to finish a static's first run, which is rare and
// short) checks its state again after every wait.  Broadcast has nothing to
// do.
int pthread_cond_wait(pthread_cond_t* /*condition*/, pthread_mutex_t* mutex) {
    const int unlocked = pthread_mutex_unlock(mutex);
    if (unlocked != 0) return unlocked;
    Sleep(1);
    return pthread_mutex_lock(mutex);
}

int pthread_cond_broadcast(pthread_cond_t* /*condition*/) { return 0; }

int pthread_key_create(pthread_key_t* key, void (*destructor)(void*)) {
    const DWORD index = TlsAlloc();
    if (index == TLS_OUT_OF_INDEXES) return EAGAIN;
    if (destructor && ___w64_mingwthr_add_key_dtor(index, destructor) != 0) {
        TlsFree(index);
        return ENOMEM;
    }
    *key = index;
    return 0;
}

// TlsGetValue clears the last error on success; the value is read while an
// exception is thrown, so the error is kept as the locks keep it.
void* pthread_getspecific(pthread_key_t key) {
    const DWORD lastError = GetLastError();
    void* value = TlsGetValue(key);
    SetLastError(lastError);
    return value;
}

int pthread_setspecific(pthread_key_t key, const void* value) {
    return TlsSetValue(key, const_cast<void*>(value)) ? 0 : EINVAL;
}

}  // extern "C"
