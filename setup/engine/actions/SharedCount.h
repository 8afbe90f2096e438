#pragma once
// The reference counts of shared files: one REG_DWORD per file under
// HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\SharedDLLs, named by the
// file's full path.  The installation raises a shared file's count; the
// removal lowers it and deletes the file only when no installation needs it
// any more.  Where the key does not exist nothing is counted: the key
// belongs to the system, and an installer does not create it.

#include <cstdint>
#include <optional>
#include <string>

class SystemCalls;

inline constexpr const char* kSharedDllsKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// Raises the count of `path` by one (a missing value counts as 0, so it
// becomes 1) and returns the new count.  None, with nothing written, when
// the key cannot be opened for writing or the value cannot be written.  A
// count already at 4294967295 stays there.
std::optional<std::uint32_t> IncreaseSharedCount(SystemCalls& system, const std::string& path);

// Lowers the count of `path` by one when it is above 0 and returns the count
// after that (a count of 0 stays 0).  None, with nothing changed, when the
// key cannot be opened or the value does not exist or cannot be written.
std::optional<std::uint32_t> DecreaseSharedCount(SystemCalls& system, const std::string& path);
