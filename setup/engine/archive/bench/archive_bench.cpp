// Extracts every file of an archive into a folder with the installer's
// ArchiveReader, for the extraction benchmark (run_bench.py), and prints
// what it did and how long the extraction took inside the process.  On
// Windows it writes through the installer's own system layer; natively
// through the C library.
//
//     archive_bench ARCHIVE FOLDER
//     entries 200 bytes 83886080 seconds 0.412
//
// Exit status 0 when every entry was extracted, 1 when one failed (its
// reason on standard error), 64 for a bad command line.
#ifdef _WIN32
#include "Win32SystemCalls.h"  // <windows.h> before the system interface
#endif

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "ArchiveReader.h"
#include "ProgressDisplay.h"
#include "SystemCalls.h"

#ifndef _WIN32
#include <utime.h>

#include "FakeSystemCalls.h"
#endif

namespace {

#ifdef _WIN32
using BenchSystemCalls = Win32SystemCalls;
#else

// Real files through the C library: what extraction asks of the system and
// nothing more.  The rest goes to an in-memory fake that is never used.
class StdioSystemCalls : public ForwardingSystemCalls {
public:
    StdioSystemCalls() : ForwardingSystemCalls(unused_) {}

    std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path, std::uint32_t* error) override {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (error) *error = file ? syserr::kOk : syserr::kAccessDenied;
        if (!file) return nullptr;
        return std::make_unique<Output>(file, path);
    }
    std::uint32_t DeleteFile(const std::string& path) override {
        return std::remove(path.c_str()) == 0 ? syserr::kOk : syserr::kFileNotFound;
    }

private:
    class Output : public OutputFile {
    public:
        Output(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
        ~Output() override { Close(); }
        bool Write(const void* data, std::size_t size) override {
            return file_ && std::fwrite(data, 1, size, file_) == size;
        }
        // The C library sets only the last-write (and access) time, after
        // the file is closed; the DOS fields are local time, as mktime takes.
        bool SetDosTime(std::uint16_t dosDate, std::uint16_t dosTime) override {
            std::tm local{};
            local.tm_year = 80 + (dosDate >> 9);
            local.tm_mon = ((dosDate >> 5) & 15) - 1;
            local.tm_mday = dosDate & 31;
            local.tm_hour = dosTime >> 11;
            local.tm_min = (dosTime >> 5) & 63;
            local.tm_sec = (dosTime & 31) * 2;
            local.tm_isdst = -1;
            time_ = std::mktime(&local);
            return time_ != static_cast<std::time_t>(-1);
        }
        bool Close() override {
            if (!file_) return true;
            const bool ok = std::fclose(file_) == 0;
            file_ = nullptr;
            if (ok && time_ != static_cast<std::time_t>(-1)) {
                utimbuf times{time_, time_};
                utime(path_.c_str(), &times);
            }
            return ok;
        }

    private:
        std::FILE* file_;
        std::string path_;
        std::time_t time_ = static_cast<std::time_t>(-1);
    };

    FakeSystemCalls unused_;
};
using BenchSystemCalls = StdioSystemCalls;
#endif

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: archive_bench ARCHIVE FOLDER\n");
        return 64;
    }
    const std::string archive = argv[1];
    const std::filesystem::path folder = argv[2];

    const auto start = std::chrono::steady_clock::now();
    ArchiveReader reader;
    if (!reader.Open(archive)) {
        std::fprintf(stderr, "archive_bench: %s\n", reader.LastError().c_str());
        return 1;
    }
    // The listing is read again through a source of our own: the reader
    // shows its current entry only, not the whole directory.
    FileZipSource source;
    std::optional<ZipDirectory> directory;
    if (source.Open(archive)) directory = ZipDirectory::Read(source, nullptr);
    if (!directory) return 1;

    BenchSystemCalls system;
    NoProgressDisplay progress;
    unsigned long entries = 0;
    unsigned long long bytes = 0;
    for (const ZipEntry& entry : directory->Entries()) {
        if (entry.IsDirectory()) continue;
        const std::filesystem::path target = folder / std::filesystem::path(entry.name).make_preferred();
        std::error_code ignored;
        std::filesystem::create_directories(target.parent_path(), ignored);
        if (!reader.Locate(entry.name) || !reader.ExtractCurrentTo(target.string(), system, progress)) {
            std::fprintf(stderr, "archive_bench: %s\n", reader.LastError().c_str());
            return 1;
        }
        ++entries;
        bytes += entry.uncompressedSize;
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("entries %lu bytes %llu seconds %.4f\n", entries, bytes, seconds.count());
    return 0;
}
