#pragma once
// The installer's two exception types.  Both are thrown by value and caught
// by reference, only by the program's entry (which shows one message box).

#include <cstdint>
#include <string>

// A failed system call, or out of memory.  The text is a constant that is
// never owned; the code is the thread's last-error value at construction
// (0 where the system has no such value, as in the portable build).
class WinException {
public:
    explicit WinException(const char* message);
    WinException(const char* message, std::uint32_t code) : code_(code), message_(message) {}
    std::uint32_t Code() const { return code_; }
    const char* Message() const { return message_; }

private:
    std::uint32_t code_;
    const char* message_;
};

// A file that could not be read or written.  Owns the name it was given,
// with or without a directory, exactly as the failing operation received it.
class FileException {
public:
    enum Code : std::int32_t {
        kNoError = 0,
        kNotFound = 1,
        kCannotOpen = 2,
        kReadError = 3,
        kSeekError = 4,
        kDiskFull = 5,
        kEndOfFile = 6,
    };
    FileException(std::string fileName, std::int32_t code) : fileName_(std::move(fileName)), code_(code) {}
    const std::string& FileName() const { return fileName_; }
    std::int32_t Code() const { return code_; }
    // The code's text: "File not found", ..., "Unknown error" for codes outside 0 to 6.
    const char* Text() const { return CodeText(code_); }
    static const char* CodeText(std::int32_t code);

private:
    std::string fileName_;
    std::int32_t code_;
};
