/*
 * Checks Picture against files written into a test folder: one test loads a solid bitmap, compares
 * its pixel size and draws it, and the other checks the codes of failing loads and that they leave
 * nothing loaded.
 */
#include "Picture.h"

#include <gtest/gtest.h>

#include <string>

#include "SolidBmp.h"
#include "TestFolder.h"
#include "WindowThreadCom.h"

namespace {

// As in setup: the first picture starts COM on the thread, and the run
// ends it.
class PictureTest : public ::testing::Test {
protected:
    windowcom::Run com;
    TestFolder folder;
};

TEST_F(PictureTest, LoadsABitmapAtItsPixelSizeAndDrawsIt) {
    TestFolder::WriteBytes(folder.File("red.bmp"), SolidBmp(40, 30, 255, 0, 0));
    Picture picture;
    ASSERT_EQ(picture.Load(folder.File("red.bmp").string()), S_OK);
    EXPECT_TRUE(picture.Loaded());

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    const SIZE size = picture.PixelSize(memory);
    // The expectation repeats the same two MulDiv roundings as the code, from 96 per inch to
    // HIMETRIC and then to the dc, so the values match exactly.
    EXPECT_EQ(size.cx, MulDiv(MulDiv(40, 2540, 96), GetDeviceCaps(memory, LOGPIXELSX), 2540));
    EXPECT_EQ(size.cy, MulDiv(MulDiv(30, 2540, 96), GetDeviceCaps(memory, LOGPIXELSY), 2540));
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 30);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const RECT all{0, 0, 40, 30};
    // The white fill first means a red centre pixel can only come from Draw.
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    picture.Draw(memory, all);
    EXPECT_EQ(GetPixel(memory, 20, 15), RGB(255, 0, 0));
    // The old bitmap goes back into the dc before the new one is deleted, since a bitmap still
    // selected into a dc cannot be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

TEST_F(PictureTest, FailuresGiveTheirCodesAndLeaveNoPicture) {
    Picture picture;
    TestFolder::WriteBytes(folder.File("red.bmp"), SolidBmp(4, 4, 255, 0, 0));
    // A first load that succeeds lets the next failure show that it releases the picture held
    // before.
    ASSERT_EQ(picture.Load(folder.File("red.bmp").string()), S_OK);

    EXPECT_EQ(picture.Load(folder.File("missing.bmp").string()), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(picture.Loaded()) << "a failed load releases the earlier picture";

    TestFolder::WriteBytes(folder.File("text.bmp"), "not a picture at all");
    // Only FAILED is checked here, since the code for refused bytes is whatever the loader
    // returns.
    EXPECT_TRUE(FAILED(picture.Load(folder.File("text.bmp").string())));
    EXPECT_FALSE(picture.Loaded());

    HDC screen = GetDC(nullptr);
    // With no picture, PixelSize returns 0 by 0 without reading the dc.
    const SIZE none = picture.PixelSize(screen);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(none.cx, 0);
    EXPECT_EQ(none.cy, 0);
}

}  // namespace
