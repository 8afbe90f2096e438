/*
 * Builds the installer's two exception types: WinException takes the thread's last error on
 * Windows and 0 elsewhere, and FileException maps its code to a fixed message.
 */
#include "Exceptions.h"

#ifdef _WIN32
#include <windows.h>
#endif

// The last error is read in the initializer list, before anything else in the constructor can
// change it.
WinException::WinException(const char* message)
#ifdef _WIN32
    : code_(GetLastError()), message_(message)
#else
    : code_(0), message_(message)
#endif
{
}

// Codes outside 0 to 6, negative ones included, fall out of the switch to "Unknown error".
const char* FileException::CodeText(std::int32_t code) {
    switch (code) {
    case kNoError: return "No error occurred";
    case kNotFound: return "File not found";
    case kCannotOpen: return "Can not open file";
    case kReadError: return "There was an error in read operation";
    case kSeekError: return "There was an error trying to set the file pointer";
    case kDiskFull: return "The disk is full";
    case kEndOfFile: return "The end of file was reached";
    }
    return "Unknown error";
}
