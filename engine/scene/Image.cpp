#include "engine/scene/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace eng {

Image::Image(int width, int height)
    : mWidth(width > 0 ? width : 0), mHeight(height > 0 ? height : 0),
      mData(size_t(mWidth) * size_t(mHeight) * 4, 0)
{
}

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

bool Image::initWithImageFile(const std::string& path)
{
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        mError = "cannot open " + path;
        return false;
    }
    SDL_Surface* surface = IMG_Load_RW(rw, 1);
    if (!surface) {
        mError = std::string("cannot decode ") + path + ": " + IMG_GetError();
        return false;
    }
    return fromSurface(surface);
}

bool Image::initWithImageData(const uint8_t* data, size_t size)
{
    if (!data || size == 0 || size > size_t(INT32_MAX)) {
        mError = "no image data";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        mError = std::string("cannot decode image data: ") + IMG_GetError();
        return false;
    }
    return fromSurface(surface);
}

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
