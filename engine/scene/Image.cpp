/*
 * Turns encoded pictures into a tightly packed RGBA buffer and writes that buffer out as a PNG.
 * Loads from a file and from memory both end in decode, which checks the size in the header before
 * SDL_image sees the data, checks the decoded surface again and passes it to fromSurface for
 * conversion and copying. A failed load sets mError and leaves the earlier size and pixels as they
 * were. The pixel accessors compute offsets from mWidth, so mWidth, mHeight and mData must change
 * together.
 */
#include "engine/scene/Image.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace eng {

// Negative sides become 0, which makes the image empty(). mData is sized from the members, so they
// have to stay declared before it in the class.
Image::Image(int width, int height)
    : mWidth(width > 0 ? width : 0), mHeight(height > 0 ? height : 0),
      mData(size_t(mWidth) * size_t(mHeight) * 4, 0)
{
}

// Takes ownership of the surface and frees it on success and failure alike, so the caller must not
// touch it afterwards.
bool Image::fromSurface(void* raw)
{
    auto* surface = static_cast<SDL_Surface*>(raw);
    // RGBA32 is R, G, B, A in memory order whatever the machine's byte order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        mError = SDL_GetError();
        return false;
    }
    mWidth = rgba->w;
    mHeight = rgba->h;
    mData.resize(size_t(mWidth) * size_t(mHeight) * 4);
    SDL_LockSurface(rgba);
    // SDL may pad its rows, so pitch can be larger than width * 4. Copying row by row leaves the
    // padding out: a 3-pixel row takes 12 bytes in mData whatever the pitch.
    for (int y = 0; y < mHeight; ++y) {
        std::memcpy(mData.data() + size_t(y) * size_t(mWidth) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(mWidth) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    mError.clear();
    return true;
}

namespace {

// Built from shifts, so the result does not depend on the machine's byte order or on alignment:
// bytes 0x01 0x02 give 258 in be16 and 513 in le16. Callers check the range first.
uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t be32(const uint8_t* p) { return be16(p) << 16 | be16(p + 2); }
uint32_t le16(const uint8_t* p) { return uint32_t(p[1]) << 8 | p[0]; }
int32_t le32(const uint8_t* p) { return int32_t(le16(p + 2) << 16 | le16(p)); }

// Walks the segments that follow the two-byte start marker until a frame header gives the size.
bool jpegSize(const uint8_t* d, size_t n, int& width, int& height)
{
    size_t i = 2;
    while (i + 1 < n) {
        if (d[i] != 0xFF) return false;
        const uint8_t marker = d[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        i += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA || i + 2 > n) return false;     // no frame before the scan
        // The length counts its own two bytes but not the marker. For a first segment of length
        // 16, i is 4 here and moves to 20, the next marker.
        const size_t length = be16(d + i);
        if (length < 2) return false;
        // C4, C8 and CC lie inside the frame range but are not frame headers, so their segments
        // are skipped like the others.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // One precision byte follows the length, then height before width; the width ends
            // seven bytes after i.
            if (length < 7 || i + 7 > n) return false;
            height = int(be16(d + i + 3));
            width = int(be16(d + i + 5));
            return true;
        }
        i += length;
    }
    return false;
}

}  // namespace

// The least n of each branch covers the last byte it reads: a PNG height ends at byte 24. The
// outputs are written only on success and may be zero, which decode refuses.
bool Image::readHeaderSize(const uint8_t* d, size_t n, int& width, int& height)
{
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!d) return false;
    if (n >= 24 && std::memcmp(d, kPng, 8) == 0 && std::memcmp(d + 12, "IHDR", 4) == 0) {
        const uint32_t w = be32(d + 16), h = be32(d + 20);
        // A larger unsigned side would not fit in the int results.
        if (w > uint32_t(INT32_MAX) || h > uint32_t(INT32_MAX)) return false;
        width = int(w);
        height = int(h);
        return true;
    }
    if (n >= 4 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return jpegSize(d, n, width, height);
    if (n >= 10 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0)) {
        width = int(le16(d + 6));
        height = int(le16(d + 8));
        return true;
    }
    if (n >= 26 && d[0] == 'B' && d[1] == 'M') {
        // The header's own size tells the layouts apart: 12 means 16-bit sides, and other values
        // are read as having signed 32-bit ones.
        const int32_t header = le32(d + 14);
        if (header == 12) {
            width = int(le16(d + 18));
            height = int(le16(d + 20));
            return true;
        }
        const int32_t w = le32(d + 18), h = le32(d + 22);
        // A negative height marks rows stored top to bottom, so -200 is reported as 200. INT32_MIN
        // has no positive counterpart in 32 bits.
        if (w < 0 || h == INT32_MIN) return false;
        width = int(w);
        height = int(h < 0 ? -h : h);
        return true;
    }
    return false;
}

bool Image::decode(const uint8_t* data, size_t size, const std::string& what)
{
    int width = 0, height = 0;
    if (!readHeaderSize(data, size, width, height)) {
        mError = "cannot decode " + what + ": not a PNG, JPEG, GIF or BMP picture";
        return false;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        mError = "refused " + what + ": " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels (at most " + std::to_string(kMaxSide) + " a side)";
        log("Image: %s", mError.c_str());
        return false;
    }
    // The stream reads from data in place, so the bytes must stay alive until loading ends. Both
    // callers cap size at INT32_MAX, which keeps the cast exact.
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        mError = "cannot decode " + what + ": " + IMG_GetError();
        return false;
    }
    if (surface->w > kMaxSide || surface->h > kMaxSide) {  // a header that lied about its size
        SDL_FreeSurface(surface);
        mError = "refused " + what + ": larger than its header said";
        log("Image: %s", mError.c_str());
        return false;
    }
    return fromSurface(surface);
}

bool Image::initWithImageFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        mError = "cannot open " + path;
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) {
        mError = "cannot decode " + path + ": empty or too large";
        return false;
    }
    return decode(bytes.data(), bytes.size(), path);
}

bool Image::initWithImageData(const uint8_t* data, size_t size)
{
    if (!data || size == 0 || size > size_t(INT32_MAX)) {
        mError = "no image data";
        return false;
    }
    return decode(data, size, "image data");
}

// The caller must supply width * height * 4 bytes, with no padding between rows.
bool Image::initWithRawData(const uint8_t* rgba, int width, int height)
{
    if (!rgba || width <= 0 || height <= 0) {
        mError = "bad raw image";
        return false;
    }
    mWidth = width;
    mHeight = height;
    mData.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    mError.clear();
    return true;
}

bool Image::saveToFile(const std::string& path) const
{
    if (empty()) return false;
    // The surface borrows mData instead of copying it, so freeing the surface leaves the pixels
    // alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(mData.data()), mWidth, mHeight, 32, mWidth * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    int rc = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    return rc == 0;
}

uint32_t Image::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
    // In a picture 10 pixels wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = mData.data() + (size_t(y) * size_t(mWidth) + size_t(x)) * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void Image::setPixel(int x, int y, uint32_t rgba)
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    uint8_t* p = mData.data() + (size_t(y) * size_t(mWidth) + size_t(x)) * 4;
    p[0] = uint8_t(rgba >> 24);
    p[1] = uint8_t(rgba >> 16);
    p[2] = uint8_t(rgba >> 8);
    p[3] = uint8_t(rgba);
}

}  // namespace eng
