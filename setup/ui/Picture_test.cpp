#include "Picture.h"

#include <gtest/gtest.h>

#include <string>

#include "TestFolder.h"

namespace {

// A 24-bit bottom-up BMP of `width` x `height`, every pixel `rgb`.
std::string SolidBmp(int width, int height, COLORREF rgb) {
    const int rowBytes = (width * 3 + 3) & ~3;
    const int dataSize = rowBytes * height;
    std::string bmp(54 + dataSize, '\0');
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>(v >> (8 * i));
    };
    auto put16 = [&](int at, std::uint16_t v) {
        bmp[at] = static_cast<char>(v);
        bmp[at + 1] = static_cast<char>(v >> 8);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, static_cast<std::uint32_t>(dataSize));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int at = 54 + y * rowBytes + x * 3;
            bmp[at] = static_cast<char>(GetBValue(rgb));
            bmp[at + 1] = static_cast<char>(GetGValue(rgb));
            bmp[at + 2] = static_cast<char>(GetRValue(rgb));
        }
    }
    return bmp;
}

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override { CoInitialize(nullptr); }
    void TearDown() override { CoUninitialize(); }
    TestFolder folder;
};

TEST_F(PictureTest, LoadsABitmapAtItsPixelSizeAndDrawsIt) {
    TestFolder::WriteBytes(folder.File("red.bmp"), SolidBmp(40, 30, RGB(255, 0, 0)));
    Picture picture;
    ASSERT_EQ(picture.Load(folder.File("red.bmp").string()), S_OK);
    EXPECT_TRUE(picture.Loaded());

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    const SIZE size = picture.PixelSize(memory);
    EXPECT_EQ(size.cx, MulDiv(MulDiv(40, 2540, 96), GetDeviceCaps(memory, LOGPIXELSX), 2540));
    EXPECT_EQ(size.cy, MulDiv(MulDiv(30, 2540, 96), GetDeviceCaps(memory, LOGPIXELSY), 2540));
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 30);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const RECT all{0, 0, 40, 30};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    picture.Draw(memory, all);
    EXPECT_EQ(GetPixel(memory, 20, 15), RGB(255, 0, 0));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

TEST_F(PictureTest, FailuresGiveTheirCodesAndLeaveNoPicture) {
    Picture picture;
    TestFolder::WriteBytes(folder.File("red.bmp"), SolidBmp(4, 4, RGB(255, 0, 0)));
    ASSERT_EQ(picture.Load(folder.File("red.bmp").string()), S_OK);

    EXPECT_EQ(picture.Load(folder.File("missing.bmp").string()), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(picture.Loaded()) << "a failed load releases the earlier picture";

    TestFolder::WriteBytes(folder.File("text.bmp"), "not a picture at all");
    EXPECT_TRUE(FAILED(picture.Load(folder.File("text.bmp").string())));
    EXPECT_FALSE(picture.Loaded());

    HDC screen = GetDC(nullptr);
    const SIZE none = picture.PixelSize(screen);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(none.cx, 0);
    EXPECT_EQ(none.cy, 0);
}

}  // namespace
