/*
 * Finds the running program's folder, turns the picture files there into references the report can
 * use, and writes the report file. On Windows the folder comes from the module file name and
 * pictures become short, lower-cased paths. Elsewhere the folder comes from /proc/self/exe, and
 * pictures become file addresses through realpath and FileUrlReference. PicturesIn applies
 * PictureReference to both pictures. WriteWholeFile reports failure as text rather than a code.
 */
#include "ReportWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <climits>
#include <cstdlib>
#include <unistd.h>
#endif

namespace zentrik {

#ifdef _WIN32

std::string ProgramFolder() {
  char path[MAX_PATH + 1] = {};
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A length of MAX_PATH means the name may be truncated, so it is dropped and the folder comes
  // back empty.
  std::string file(path, length < MAX_PATH ? length : 0);
  size_t slash = file.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

std::string PictureReference(const std::string& folder, const std::string& name) {
  std::string full = folder + "\\" + name;
  char shortPath[256] = {};
  DWORD length = GetShortPathNameA(full.c_str(), shortPath, 255);
  if (length == 0 || length > 255) return {};  // missing, or a path too long for the buffer
  std::string reference;
  for (DWORD i = 0; i < length; ++i)
    if (shortPath[i] != '\0') reference += shortPath[i];
  size_t first = reference.find_first_not_of(' ');
  size_t last = reference.find_last_not_of(' ');
  reference = first == std::string::npos ? std::string() : reference.substr(first, last - first + 1);
  // Lower-cases the reference in place.
  CharLowerBuffA(reference.data(), static_cast<DWORD>(reference.size()));
  return reference;
}

#else

std::string ProgramFolder() {
  char path[PATH_MAX + 1] = {};
  // readlink does not add a terminating NUL, so its length is used explicitly. On failure (-1) the
  // file is empty and the folder falls back to ".".
  ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
  std::string file(path, length > 0 ? static_cast<size_t>(length) : 0);
  size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

std::string PictureReference(const std::string& folder, const std::string& name) {
  std::string full = folder + "/" + name;
  char resolved[PATH_MAX + 1] = {};
  // A picture that is missing or unreadable, or whose path cannot be resolved, yields an empty
  // reference.
  if (access(full.c_str(), R_OK) != 0 || realpath(full.c_str(), resolved) == nullptr) return {};
  return FileUrlReference(resolved);
}

#endif

ReportPictures PicturesIn(const std::string& folder) {
  return {PictureReference(folder, kLogoPicture), PictureReference(folder, kCorePicture)};
}

std::string WriteWholeFile(const std::string& path, const std::string& bytes) {
  // Clears errno so that a stale value is not reported when fopen fails without setting it.
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return errno ? std::strerror(errno) : "the file cannot be created";
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Keeps the write's errno, because fclose may change it.
  int writeErrno = errno;
  bool closed = std::fclose(file) == 0;
  if (written && closed) return {};
  if (!written && writeErrno) return std::strerror(writeErrno);
  // Covers a close failure, or a short write that set no errno.
  return errno ? std::strerror(errno) : "the file could not be written completely";
}

}  // namespace zentrik
