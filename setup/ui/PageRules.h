#pragma once
// The decisions of the wizard's pages that need no window: which license
// files are rich text, what the start page's summary says, which drive a
// free-space query asks about, how free space is counted and shown, which
// Start-menu entries are program groups, and whether the language page
// switches the language.  Plain C++, so native tests cover them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A license file is streamed as rich text when its name has at least five
// characters and ends in exactly ".rtf": the test is case-sensitive, so
// "LICENSE.RTF" is plain text, "a.rtf" rich text and ".rtf" alone plain.
bool IsRichTextName(std::string_view path);

// The start page's summary: the two headings, each followed on the next line
// by its value indented by two blanks, with a blank line between them.
std::string StartSummary(std::string_view folderHeading, std::string_view folder,
                         std::string_view groupHeading, std::string_view group);

// The path whose drive a free-space query asks about: the root of the drive
// ("C:\") when the second character is a colon, otherwise the path as it is
// (a network path is queried unchanged).
std::string FreeSpaceQueryPath(std::string_view path);

// Free bytes as the pages count them: kilobytes (bytes / 1024, rounded
// down) as an unsigned 32-bit number.  More than 4294967295 KB (4 TiB) is
// held at that maximum rather than cut to its low 32 bits, which would make
// a nearly empty large disk look full.
std::uint32_t KilobytesOf(std::uint64_t bytes);
// The free bytes of the older query: sectors per cluster times bytes per
// sector times free clusters, multiplied in 64 bits.
std::uint64_t ClusterBytes(std::uint32_t sectorsPerCluster, std::uint32_t bytesPerSector,
                           std::uint32_t freeClusters);
// "1234 KB".
std::string KilobyteText(std::uint32_t kilobytes);

// A Start-menu entry is offered as a program group when it is a directory
// whose name does not begin with a dot (which also leaves out "." and "..").
bool IsProgramGroupEntry(std::string_view name, bool isDirectory);

// The language page's Next: the language to switch to, or none.  Nothing
// selected keeps the current language (there is no text to switch to); a
// selection equal to the current language, compared exactly, needs no
// switch.
std::optional<std::string> LanguageToSwitchTo(const std::optional<std::string>& selected,
                                              std::string_view current);
