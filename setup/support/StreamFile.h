#pragma once
// A read-only file on the C stream functions, read one byte at a time (the
// readme page streams a file this way into its text box).

#include <cstdio>
#include <string>

// Reads the whole file at `path` (as the host's fopen takes it) in binary
// into `bytes`.  Returns FileException::kNoError, kCannotOpen when the file
// does not open, or kReadError when reading fails part way (`bytes` then
// holds what was read).
int ReadWholeFile(const std::string& path, std::string& bytes);

class StreamFile {
public:
    // Opens JoinPath(directory, name) with fopen's `mode`; a null directory
    // or name counts as empty.  Throws FileException(path, 2) when the file
    // cannot be opened.
    StreamFile(const char* directory, const char* name, const char* mode = "rb");
    ~StreamFile() { Close(); }

    StreamFile(const StreamFile&) = delete;
    StreamFile& operator=(const StreamFile&) = delete;

    // The next byte (0 to 255), or -1 at the end of the file and after
    // Close.  Throws FileException(path, 3) when reading fails, so a failed
    // read is never taken for the end.
    int ReadByte();
    // Every byte from here to the end.  Throws as ReadByte.
    std::string ReadToEnd();
    // Closes the file; later calls do nothing.
    void Close();

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};
