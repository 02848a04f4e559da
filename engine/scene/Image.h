// Decoded picture in memory: RGBA, 8 bits per channel, straight alpha, rows top to bottom.
// Decodes PNG and JPEG through SDL2_image and saves PNG; safe to use on a worker thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Image
{
public:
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

    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mData;
    std::string mError;
};

}  // namespace eng
