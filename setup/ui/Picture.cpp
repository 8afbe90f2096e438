/*
 * Loads a picture file into an OLE IPicture and draws it. Load reads the whole file into a global
 * memory block, wraps that block in a stream that owns it, and passes the stream to
 * OleLoadPicture. The Picture keeps one IPicture reference in picture_, which Reset releases
 * before each load, on move assignment and in the destructor. PixelSize and Draw work from the
 * picture's stored HIMETRIC size and do nothing when no picture is held.
 */
#include "Picture.h"

#include <utility>

#include "WindowThreadCom.h"

namespace {

// A file handle, closed once.
class FileHandle {
public:
    // Takes the handle as given; INVALID_HANDLE_VALUE marks "nothing to close", and copying is
    // deleted so the handle is closed by one owner only.
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

}  // namespace

Picture& Picture::operator=(Picture&& other) noexcept {
    if (this != &other) {
        // Our own reference is released before taking the other's so it does not leak; the self
        // check keeps us from releasing the very picture we would then take.
        Reset();
        picture_ = std::exchange(other.picture_, nullptr);
    }
    return *this;
}

void Picture::Reset() {
    if (picture_) picture_->Release();
    picture_ = nullptr;
}

HRESULT Picture::Load(const std::string& path) {
    Reset();
    // A false result from windowcom::Need ends the load as CO_E_NOTINITIALIZED before any file is
    // opened.
    if (!windowcom::Need()) return CO_E_NOTINITIALIZED;
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return HRESULT_FROM_WIN32(GetLastError());
    const DWORD size = GetFileSize(file.get(), nullptr);
    // With a null high part only the low 32 bits of the size are asked for.
    if (size == INVALID_FILE_SIZE) return HRESULT_FROM_WIN32(GetLastError());

    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return E_OUTOFMEMORY;
    void* bytes = GlobalLock(block);
    DWORD read = 0;
    // If the lock fails, ReadFile is never called and ok is false; the unlock comes before the
    // check so both paths leave the block unlocked.
    const BOOL ok = bytes && ReadFile(file.get(), bytes, size, &read, nullptr);
    GlobalUnlock(block);
    if (!ok || read != size) {
        GlobalFree(block);
        return E_FAIL;
    }

    // The stream frees the block when it is released.
    IStream* stream = nullptr;
    // On failure the stream does not own the block, so it is freed here; after success only the
    // stream frees it.
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
        GlobalFree(block);
        return E_OUTOFMEMORY;
    }
    void* picture = nullptr;
    const HRESULT result = OleLoadPicture(stream, 0, TRUE, IID_IPicture, &picture);
    stream->Release();
    if (FAILED(result)) return result;
    if (!picture) return E_FAIL;
    picture_ = static_cast<IPicture*>(picture);
    return S_OK;
}

SIZE Picture::PixelSize(HDC dc) const {
    SIZE size{0, 0};
    if (!picture_) return size;
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture_->get_Width(&width);
    picture_->get_Height(&height);
    // Example: a 40 pixel wide bitmap stored at 96 per inch is MulDiv(40, 2540, 96) = 1058; on a
    // 96 per inch dc, 1058 × 96 / 2540 = 39.99, which MulDiv rounds to 40.
    size.cx = MulDiv(width, GetDeviceCaps(dc, LOGPIXELSX), 2540);
    size.cy = MulDiv(height, GetDeviceCaps(dc, LOGPIXELSY), 2540);
    return size;
}

void Picture::Draw(HDC dc, const RECT& rect) const {
    if (!picture_) return;
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture_->get_Width(&width);
    picture_->get_Height(&height);
    // The picture's own coordinates run upward: start at its top and go down.
    picture_->Render(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, height, width,
                     -height, nullptr);
}
