#pragma once
// For the archive tests: the archives made at build time by
// zip_testdata/make_archives.py (in the test's working folder), their
// listing as Python's zipfile reads them, and helpers to damage a copy.

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

namespace ziptest {

inline const std::string kFixtures = "zip_fixtures/";

inline std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// listing.json: per archive its comment and entries as zipfile lists them.
inline const nlohmann::json& Listing() {
    static const nlohmann::json listing = nlohmann::json::parse(ReadBytes(kFixtures + "listing.json"));
    return listing;
}

// Little-endian fields of an archive's bytes; the caller knows they are there.
inline void Put16(std::string& b, std::size_t at, unsigned v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}
inline void Put32(std::string& b, std::size_t at, unsigned v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}
inline unsigned Get16(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
inline unsigned Get32(const std::string& b, std::size_t at) { return Get16(b, at) | Get16(b, at + 2) << 16; }

}  // namespace ziptest
