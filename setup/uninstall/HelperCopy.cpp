#include "HelperCopy.h"

#include <windows.h>

#include "Paths.h"
#include "Win32SystemCalls.h"

namespace {

constexpr DWORD kPollMs = 50;

HANDLE HandleFrom(std::uint64_t value) { return reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(value)); }
std::uint64_t ValueOf(HANDLE handle) { return static_cast<std::uint64_t>(reinterpret_cast<UINT_PTR>(handle)); }

// `handle` made uninheritable, for every system (Windows 95 has no
// SetHandleInformation): a copy that is not inherited replaces it.
HANDLE NotInherited(HANDLE handle) {
    HANDLE copy = nullptr;
    if (!handle || !DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, FALSE,
                                    DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE))
        return handle;
    return copy;
}

// Lets the helper's windows come to the front in place of ours; Windows 95
// and NT 4 have no such call (and need none).
void AllowForeground(DWORD processId) {
    using Allow = BOOL(WINAPI*)(DWORD);
    HMODULE user = GetModuleHandleA("user32.dll");
    FARPROC allow = user ? GetProcAddress(user, "AllowSetForegroundWindow") : nullptr;
    if (allow) reinterpret_cast<Allow>(reinterpret_cast<void*>(allow))(processId);
}

}  // namespace

std::optional<HelperProcess> HelperProcess::Start(const std::string& program, bool silent) {
    const std::string copy = Win32SystemCalls().CreateTempFile("uns");
    if (copy.empty()) return std::nullopt;
    // The copy runs in the temporary folder, so that it holds no folder of
    // the installation.
    const std::string temp = SplitPath(copy).directory + "\\";
    if (!CopyFileA(program.c_str(), copy.c_str(), FALSE)) {
        DeleteFileA(copy.c_str());
        return std::nullopt;
    }

    // Both handles are inherited by the helper only: the pipe's read end
    // stays here, and the process handle is a copy made for it.
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    HANDLE self = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) {
        DeleteFileA(copy.c_str());
        return std::nullopt;
    }
    win::ObjectHandle resultPipe(NotInherited(readEnd)), helperEnd(writeEnd);
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self, SYNCHRONIZE, TRUE,
                         0)) {
        DeleteFileA(copy.c_str());
        return std::nullopt;
    }
    win::ObjectHandle ownProcess(self);

    UninstallArgs args;
    args.silent = silent;
    args.original = program;
    args.originalProcess = ValueOf(self);
    args.resultPipe = ValueOf(writeEnd);
    std::string commandLine = HelperCommandLine(copy, args);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(copy.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, temp.c_str(), &startup,
                        &started)) {
        DeleteFileA(copy.c_str());
        return std::nullopt;
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    // Our answer to the question made us the foreground program.
    AllowForeground(started.dwProcessId);
    // Only the helper holds the write end now, so the pipe breaks when it ends.
    return HelperProcess(std::move(resultPipe));
}

int HelperProcess::WaitForResult() {
    std::int32_t code = 0;
    DWORD read = 0;
    if (!ReadFile(resultPipe_.get(), &code, sizeof code, &read, nullptr) || read != sizeof code)
        return static_cast<int>(UninstallExit::kNoResult);
    return code;
}

OriginalProcess::OriginalProcess(const UninstallArgs& args)
    : program_(args.original),
      process_(NotInherited(HandleFrom(args.originalProcess))),
      resultPipe_(NotInherited(HandleFrom(args.resultPipe))) {}

void OriginalProcess::Report(UninstallExit code) {
    if (!resultPipe_) return;
    const std::int32_t value = static_cast<std::int32_t>(code);
    DWORD written = 0;
    WriteFile(resultPipe_.get(), &value, sizeof value, &written, nullptr);
    resultPipe_.Reset();
}

bool OriginalProcess::WaitForEnd(std::uint32_t timeoutMs) {
    const DWORD start = GetTickCount();
    if (!process_ || WaitForSingleObject(process_.get(), timeoutMs) != WAIT_OBJECT_0) return false;
    // The file is free once it opens without sharing.
    for (;;) {
        win::FileHandle file(
            CreateFileA(program_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file || GetLastError() == ERROR_FILE_NOT_FOUND) return true;
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(kPollMs);
    }
}
