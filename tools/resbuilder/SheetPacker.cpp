/*
 * Finds a layout by trying sheet widths in turn. pack sorts the frames, rejects empty ones and
 * estimates a starting width; shelfPack then fills rows at that width and gives up at the first
 * frame that does not fit. The width doubles after a failure until the limit itself has been
 * tried. The resulting size is the space used, so it need not be a power of two.
 */
#include "tools/resbuilder/SheetPacker.h"

#include "tools/resbuilder/ListFile.h"

#include <algorithm>
#include <numeric>

namespace resbuilder {

static bool shelfPack(const std::vector<std::pair<int, int>>& sizes, const std::vector<size_t>& order,
                      int width, int maxSide, int padding, PackResult& out) {
    // Resets the positions left by a failed narrower attempt. The result is usable only when this
    // function returns true.
    out.mRects.assign(sizes.size(), PackRect{});
    int x = padding, y = padding, shelfHeight = 0, usedWidth = 0;
    for (size_t i : order) {
        auto [w, h] = sizes[i];
        // Only a shelf that already holds a frame is closed, since a new row cannot help a frame
        // wider than the sheet. At width 64 and padding 2, a 30 pixel frame moves x to 34; a
        // second needs 34 + 30 + 2 = 66, so it starts a new shelf.
        if (x > padding && x + w + padding > width) {
            y += shelfHeight + padding;
            x = padding;
            shelfHeight = 0;
        }
        if (x + w + padding > width || y + h + padding > maxSide) return false;
        out.mRects[i] = PackRect{x, y, w, h};
        x += w + padding;
        usedWidth = std::max(usedWidth, x);
        shelfHeight = std::max(shelfHeight, h);
    }
    out.mWidth = std::max(usedWidth, 1);
    out.mHeight = std::max(y + shelfHeight + padding, 1);
    return true;
}

PackResult SheetPacker::pack(const std::vector<std::pair<int, int>>& sizes, const std::string& what,
                             int maxSide, int padding) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first keeps shelves even; ties by width then input order for a repeatable layout.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].second != sizes[b].second) return sizes[a].second > sizes[b].second;
        return sizes[a].first > sizes[b].first;
    });
    // Two 30x30 frames with padding 2 give an area of 2 * 32 * 32 = 2048 and a widest of 34, so
    // the search starts at 64. They end up on two shelves, and the sheet is 34x66.
    long long area = 0;
    int widest = 0;
    for (auto [w, h] : sizes) {
        if (w <= 0 || h <= 0) throw BuildError(what + ": frame with empty size");
        area += (long long)(w + padding) * (h + padding);
        widest = std::max(widest, w + 2 * padding);
    }
    // Start near a square and widen until everything fits under the height limit.
    int width = 64;
    while (width < maxSide && ((long long)width * width < area || width < widest)) width *= 2;
    width = std::min(width, maxSide);
    PackResult result;
    for (;; width = std::min(width * 2, maxSide)) {
        if (widest <= width && shelfPack(sizes, order, width, maxSide, padding, result)) return result;
        if (width == maxSide) break;
    }
    throw BuildError(what + ": frames do not fit one " + std::to_string(maxSide) + "x" +
                     std::to_string(maxSide) + " sheet; move some frames to another sheet");
}

}  // namespace resbuilder
