#pragma once
// For tests: a fresh folder under the system's temporary folder, removed
// with everything in it when the object goes.  Header only, used by the
// tests of the support library and of the engine.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

class TestFolder {
public:
    TestFolder() {
        std::random_device random;
        const std::string name = "setup-test-" + std::to_string(random()) + std::to_string(random());
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(path_);
    }
    ~TestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // The folder as the host names it (backslashes on Windows).
    std::string Name() const { return path_.string(); }
    // A file in the folder, as the host names it.
    std::filesystem::path File(const std::string& name) const { return path_ / name; }

    static void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }
    static std::string ReadBytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path path_;
};
