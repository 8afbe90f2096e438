#pragma once
// The zip format's record signatures and fixed sizes, and its little-endian
// fields, shared by the listing and the extraction.  Internal to the
// archive library.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zipformat {

inline constexpr std::uint32_t kEndSignature = 0x06054b50;          // "PK\5\6"
inline constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;  // "PK\6\7"
inline constexpr std::uint32_t kEntrySignature = 0x02014b50;        // "PK\1\2"
inline constexpr std::uint32_t kLocalSignature = 0x04034b50;        // "PK\3\4"
inline constexpr std::size_t kEndSize = 22;          // end record without its comment
inline constexpr std::size_t kZip64LocatorSize = 20;
inline constexpr std::size_t kEntrySize = 46;        // central entry without its texts
inline constexpr std::size_t kLocalHeaderSize = 30;  // local header without its texts

// Little-endian fields at `at`; the caller has checked that they are there.
inline std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}
inline std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(U16(b, at)) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16;
}

}  // namespace zipformat
