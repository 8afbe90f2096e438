/*
 * Splits and joins installer paths at backslashes, finds the folder of a program file, and on
 * non-Windows hosts turns backslashes into slashes so the C library opens the same file.
 */
#include "Paths.h"

#include <algorithm>
#include <cstring>

#ifdef _WIN32
#include <windows.h>

#include "Exceptions.h"
#endif

// Only a backslash splits; a slash is an ordinary character. "C:\\Tools\\" gives "C:\\Tools" and
// an empty file name.
SplitPathResult SplitPath(std::string_view path) {
    const std::size_t slash = path.rfind('\\');
    if (slash == std::string_view::npos) return {std::string(), std::string(path)};
    return {std::string(path.substr(0, slash)), std::string(path.substr(slash + 1))};
}

std::string JoinPath(std::string_view directory, std::string_view name) {
    std::string path(directory);
    if (!path.empty() && path.back() != '\\') path += '\\';
    path += name;
    return path;
}

std::string ModuleDirectoryOf(std::string_view programFile) {
    return SplitPath(programFile).directory;
}

#ifdef _WIN32
const char* ModuleDirectory() {
    // Static, so the returned pointer stays valid after the call; each call overwrites it.
    static char buffer[MAX_PATH];
    // Before Vista a name that fills the buffer comes back unterminated.
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    // On failure the buffer is emptied before throwing, so a caller still holding the pointer sees
    // "" and not a cut name.
    if (length == 0) {
        buffer[0] = '\0';
        throw WinException("GetModuleFileName");
    }
    // A length of MAX_PATH or more means the name was cut, and a cut name would give a wrong
    // folder.
    if (length >= MAX_PATH) {
        buffer[0] = '\0';
        throw WinException("GetModuleFileName", ERROR_INSUFFICIENT_BUFFER);
    }
    // With no backslash the whole name is erased, giving "" as ModuleDirectoryOf does.
    char* slash = std::strrchr(buffer, '\\');
    *(slash ? slash : buffer) = '\0';
    return buffer;
}
#endif

std::string HostPath(std::string_view path) {
    std::string host(path);
#ifndef _WIN32
    std::replace(host.begin(), host.end(), '\\', '/');
#endif
    return host;
}
