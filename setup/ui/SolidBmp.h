#pragma once
// For tests: a picture file in one colour, as a 24-bit bottom-up BMP, for
// the picture loader, the splash and the pages' custom picture.

#include <cstdint>
#include <string>

// The bytes of a `width` x `height` BMP file, every pixel (red, green, blue).
inline std::string SolidBmp(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const int rowBytes = (width * 3 + 3) & ~3;
    const int dataSize = rowBytes * height;
    std::string bmp(54 + dataSize, '\0');
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    bmp[26] = 1;   // planes
    bmp[28] = 24;  // bits per pixel
    put32(34, static_cast<std::uint32_t>(dataSize));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int at = 54 + y * rowBytes + x * 3;
            bmp[at] = static_cast<char>(blue);
            bmp[at + 1] = static_cast<char>(green);
            bmp[at + 2] = static_cast<char>(red);
        }
    }
    return bmp;
}
