// A byte buffer: file contents, downloaded bodies, decoded pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Empty and null are one state: a buffer of zero bytes reports isNull() and hands out a null
// pointer.
class Data
{
public:
    Data() = default;
    explicit Data(std::vector<uint8_t> bytes) : mBytes(std::move(bytes)) {}
    Data(const void* bytes, size_t size) { copy(bytes, size); }

    static const Data Null;

    void copy(const void* bytes, size_t size)
    {
        const auto* p = static_cast<const uint8_t*>(bytes);
        // A null source counts as zero bytes whatever size says, which leaves the buffer empty.
        mBytes.assign(p, p + (p ? size : 0));
    }
    // clear() alone would keep the capacity; shrink_to_fit() asks for the memory back, which
    // matters after large files.
    void clear() { mBytes.clear(); mBytes.shrink_to_fit(); }

    const uint8_t* getBytes() const { return mBytes.empty() ? nullptr : mBytes.data(); }
    uint8_t* getBytes() { return mBytes.empty() ? nullptr : mBytes.data(); }
    size_t getSize() const { return mBytes.size(); }
    bool isNull() const { return mBytes.empty(); }
    const std::vector<uint8_t>& bytes() const { return mBytes; }
    std::vector<uint8_t>& bytes() { return mBytes; }
    // Borrows the bytes: the view dangles once the buffer is changed or destroyed, while
    // toString() makes a copy.
    std::string_view view() const { return {reinterpret_cast<const char*>(mBytes.data()), mBytes.size()}; }
    std::string toString() const { return std::string(view()); }

    bool operator==(const Data& o) const { return mBytes == o.mBytes; }

private:
    std::vector<uint8_t> mBytes;
};

inline const Data Data::Null;

}  // namespace eng
