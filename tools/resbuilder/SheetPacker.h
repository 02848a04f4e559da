// Places rectangles on one sheet with a shelf packer: tallest first, left to right in rows, a gap
// of `padding` pixels around each. Sheets grow in width by powers of two up to the maximum side;
// what does not fit is an error rather than a silent second sheet.
#pragma once

#include <string>
#include <vector>

namespace resbuilder {

struct PackRect {
    int mX = 0, mY = 0, mWidth = 0, mHeight = 0;
};

struct PackResult {
    int mWidth = 0, mHeight = 0;
    std::vector<PackRect> mRects;  // in the order of the input sizes
};

class SheetPacker {
public:
    static constexpr int kPadding = 2;
    static constexpr int kMaxSide = 4096;

    // Throws BuildError naming `what` when the rectangles do not fit maxSide x maxSide.
    static PackResult pack(const std::vector<std::pair<int, int>>& sizes, const std::string& what,
                           int maxSide = kMaxSide, int padding = kPadding);
};

}  // namespace resbuilder
