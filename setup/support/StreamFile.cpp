/*
 * Reads files through the C stream functions. ReadWholeFile loads a whole file in one call and
 * returns a code. StreamFile opens a joined path when it is built, yields one byte per ReadByte,
 * and throws on failure. ReadToEnd loops on ReadByte.
 */
#include "StreamFile.h"

#include "Exceptions.h"
#include "Paths.h"

int ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return FileException::kCannotOpen;
    char buffer[16384];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
    // The zero count that ends the loop comes both at the end and on an error, so ferror is what
    // tells them apart.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? FileException::kReadError : FileException::kNoError;
}

StreamFile::StreamFile(const char* directory, const char* name, const char* mode)
    : path_(JoinPath(directory ? directory : "", name ? name : "")) {
    file_ = std::fopen(HostPath(path_).c_str(), mode);
    if (!file_) throw FileException(path_, FileException::kCannotOpen);
}

int StreamFile::ReadByte() {
    if (!file_) return -1;
    const int c = std::fgetc(file_);
    if (c == EOF && std::ferror(file_)) throw FileException(path_, FileException::kReadError);
    return c == EOF ? -1 : c;
}

std::string StreamFile::ReadToEnd() {
    std::string bytes;
    for (int c = ReadByte(); c != -1; c = ReadByte()) bytes += static_cast<char>(c);
    return bytes;
}

void StreamFile::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}
