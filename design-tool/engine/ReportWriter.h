// Writing the report file: where the pictures are and how the report refers
// to them, and the file itself.  The one system-dependent piece of the
// report, shared by the program and the command-line designer so that both
// write the same bytes.
#pragma once

#include <string>

#include "Report.h"

namespace zentrik {

// Folder of the running program, without a trailing separator.
std::string ProgramFolder();

// How the report refers to `name` in `folder`: on Windows the short (8.3)
// path, lower-cased, without NULs or outer blanks; elsewhere a file address
// without blanks.  Empty when the file does not exist.
std::string PictureReference(const std::string& folder, const std::string& name);

// Both pictures, from `folder`.
ReportPictures PicturesIn(const std::string& folder);

// Writes `bytes` to `path`, replacing the file.  Returns "" on success,
// otherwise why it failed (the file is then incomplete or absent).
std::string WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace zentrik
