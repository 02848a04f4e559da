// Decoded picture in memory: RGBA, 8 bits per channel, straight alpha, rows top to bottom.
// Decodes PNG, JPEG, GIF and BMP through SDL2_image and saves PNG; safe to use on a worker thread.
// The header is read before anything is decoded: a picture wider or taller than kMaxSide pixels
// (or of another format) is refused, so a small file cannot ask for a huge buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Image
{
public:
    static constexpr int kMaxSide = 4096;

    // Width and height a picture's header declares; false when the data is not a PNG, JPEG, GIF
    // or BMP header this reader understands.
    static bool readHeaderSize(const uint8_t* data, size_t size, int& width, int& height);

    Image() = default;
    Image(int width, int height);  // transparent black

    // Both return false and keep the reason in errorMessage() when the data cannot be decoded.
    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const uint8_t* data, size_t size);
    bool initWithRawData(const uint8_t* rgba, int width, int height);

    // Writes a PNG that keeps the alpha channel.
    bool saveToFile(const std::string& path) const;

    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    bool empty() const { return mWidth == 0 || mHeight == 0; }
    const std::vector<uint8_t>& getData() const { return mData; }
    std::vector<uint8_t>& getData() { return mData; }
    const std::string& errorMessage() const { return mError; }

    // One pixel as 0xRRGGBBAA (0 outside the picture).
    uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, uint32_t rgba);

private:
    bool fromSurface(void* surface);
    bool decode(const uint8_t* data, size_t size, const std::string& what);

    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mData;
    std::string mError;
};

}  // namespace eng
