#pragma once
// Owning types for the system's handles, one per kind: each is move-only,
// closes its handle once in its destructor and knows the kind's invalid
// value.  Borrowed handles (predefined registry roots, windows, the handles
// of other objects) stay raw, so a type tells who closes what.

#include <windows.h>

#include <utility>

namespace win {

// A handle closed by Traits::Close; empty when it holds Traits::Invalid().
template <typename Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    ~UniqueHandle() { Reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, Traits::Invalid())) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.handle_, Traits::Invalid()));
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Traits::Invalid(); }
    // Closes the handle held (if any) and takes `handle`.
    void Reset(Handle handle = Traits::Invalid()) {
        if (handle_ != Traits::Invalid()) Traits::Close(handle_);
        handle_ = handle;
    }
    // Gives the handle up to the caller, who closes it.
    Handle Release() { return std::exchange(handle_, Traits::Invalid()); }

private:
    Handle handle_ = Traits::Invalid();
};

// CreateFileA: INVALID_HANDLE_VALUE when it fails.
struct FileHandleTraits {
    using Handle = HANDLE;
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE handle) { CloseHandle(handle); }
};
using FileHandle = UniqueHandle<FileHandleTraits>;

// Processes and threads (CreateProcessA, ShellExecuteExA): null when none.
struct ObjectHandleTraits {
    using Handle = HANDLE;
    static HANDLE Invalid() { return nullptr; }
    static void Close(HANDLE handle) { CloseHandle(handle); }
};
using ObjectHandle = UniqueHandle<ObjectHandleTraits>;

// FindFirstFileA: INVALID_HANDLE_VALUE when nothing matched; FindClose.
struct FindHandleTraits {
    using Handle = HANDLE;
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE handle) { FindClose(handle); }
};
using FindHandle = UniqueHandle<FindHandleTraits>;

// A module loaded by LoadLibraryExA (also as data only): null when none.
struct ModuleHandleTraits {
    using Handle = HMODULE;
    static HMODULE Invalid() { return nullptr; }
    static void Close(HMODULE module) { FreeLibrary(module); }
};
using ModuleHandle = UniqueHandle<ModuleHandleTraits>;

// An opened or created registry key (never one of the predefined roots).
struct RegKeyTraits {
    using Handle = HKEY;
    static HKEY Invalid() { return nullptr; }
    static void Close(HKEY key) { RegCloseKey(key); }
};
using RegKey = UniqueHandle<RegKeyTraits>;

// RegOpenKeyExA into *key: the system's error, the key empty on failure.
inline LONG OpenRegKey(HKEY parent, const char* subKey, REGSAM access, RegKey* key) {
    HKEY opened = nullptr;
    const LONG error = RegOpenKeyExA(parent, subKey, 0, access, &opened);
    key->Reset(error == ERROR_SUCCESS ? opened : nullptr);  // a failed call's leftovers are no key
    return error;
}

// A COM interface pointer, released once.
template <typename Interface>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { Reset(); }
    ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            Reset();
            pointer_ = std::exchange(other.pointer_, nullptr);
        }
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    Interface* get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    void Reset() {
        if (pointer_) pointer_->Release();
        pointer_ = nullptr;
    }
    // For CoCreateInstance and QueryInterface; releases the one held first.
    void** Receive() {
        Reset();
        return reinterpret_cast<void**>(&pointer_);
    }

private:
    Interface* pointer_ = nullptr;
};

}  // namespace win
