// The span fillers of SoftwareRasterizer, written once for a group of kGroup pixels blended
// together. SoftwareRasterizer.cpp includes this file twice, each time inside a namespace that
// first defines the group's types and lane operations: four pixels in 128-bit vectors (SSE2, the
// x86-64 baseline, or NEON), and eight pixels in 256-bit ones compiled for AVX2 and used only
// where the processor has it. Every lane goes through the same arithmetic either way, so both
// draw the same pixels.
//
// Expected before inclusion: Bytes (kGroup pixels as bytes), Lanes (half of them as 16-bit
// lanes), kGroup, lowHalf, highHalf, join, alphaOf (each pixel's alpha in its four lanes),
// kAlphaLanes, factorsOf (the span's colour factors for a half group) and alphas (whether any
// of kGroup pixels shows, and whether all of them are opaque).

// c / 255 with rounding in every lane, exact for c up to 255 * 255 (the same as div255Lanes).
inline Lanes div255(Lanes c)
{
    c += 128;
    return (c + (c >> 8)) >> 8;
}

// Tinted texels from `src` onto `dst` in 16-bit vector lanes. kFade: an opaque picture at a
// constant opacity, blended the way SDL blends it: every byte, alpha bytes included (their source
// is 255), becomes tinted * alpha + dst * (1 - alpha).
template <bool kFade>
inline Bytes tintGroup(Bytes texels, Bytes under, Lanes f, Lanes a, Lanes ia)
{
    Lanes low = (lowHalf(texels) * f) >> 8, high = (highHalf(texels) * f) >> 8;
    if constexpr (kFade) {
        low = low * a + lowHalf(under) * ia + 128;
        high = high * a + highHalf(under) * ia + 128;
        low = (low + (low >> 8)) >> 8;
        high = (high + (high >> 8)) >> 8;
    }
    return join(low, high);
}

template <bool kFade>
void tintOnto(uint32_t* dst, const uint32_t* src, int count, const Span& s)
{
    const Lanes f = factorsOf(s);
    const Lanes a = Lanes{} + uint16_t(s.ma), ia = Lanes{} + uint16_t(255 - s.ma);
    constexpr size_t kBytes = sizeof(Bytes);
    int i = 0;
    for (; i + kGroup <= count; i += kGroup) {
        Bytes texels, under{};
        std::memcpy(&texels, src + i, kBytes);
        if constexpr (kFade) std::memcpy(&under, dst + i, kBytes);
        const Bytes out = tintGroup<kFade>(texels, under, f, a, ia);
        std::memcpy(dst + i, &out, kBytes);
    }
    if (i < count) {
        const size_t rest = size_t(count - i) * 4;
        Bytes texels{}, under{};
        std::memcpy(&texels, src + i, rest);
        if constexpr (kFade) std::memcpy(&under, dst + i, rest);
        const Bytes out = tintGroup<kFade>(texels, under, f, a, ia);
        std::memcpy(dst + i, &out, rest);
    }
}

// Tinted source pixels `src` (straight alpha) onto target pixels, by the formulas of blendNormal
// and blendAdd, lane for lane, so that every pixel comes out as the one-pixel path would draw it.
template <BlendMode kBlend>
inline Lanes blendLanes(Lanes src, Lanes dst)
{
    const Lanes a = alphaOf(src);
    if constexpr (kBlend == BlendMode::Normal) {
        return div255((src | kAlphaLanes) * a + dst * (255 - a));
    } else {
        const Lanes sum = dst + div255(src * a);
        const Lanes rgb = sum > 255 ? 255 : sum;  // saturated
        return (rgb & ~kAlphaLanes) | (dst & kAlphaLanes);
    }
}

// kGroup texels with any alpha from `in`, tinted by the span's colour (its factors `f`), blended
// onto the pixels at `out`. A group with nothing visible is skipped and an opaque one stored.
template <BlendMode kBlend, bool kUntinted>
inline void blendGroup(uint32_t* out, const uint32_t* in, const Span& s, Lanes f)
{
    bool visible = false, opaque = false;
    alphas(in, visible, opaque);
    if (!visible) return;  // the tinted alpha is 0 too: nothing changes
    if (kBlend == BlendMode::Normal && kUntinted && opaque) {
        std::memcpy(out, in, sizeof(Bytes));  // opaque and untinted: the texels as they are
        return;
    }
    Bytes texels;
    std::memcpy(&texels, in, sizeof(Bytes));
    Lanes low = lowHalf(texels), high = highHalf(texels);
    if constexpr (!kUntinted) low = (low * f) >> 8, high = (high * f) >> 8;
    Bytes result;
    if (kBlend == BlendMode::Normal && s.ma == 255 && opaque) {
        result = join(low, high);
    } else {
        Bytes under;
        std::memcpy(&under, out, sizeof(Bytes));
        result = join(blendLanes<kBlend>(low, lowHalf(under)), blendLanes<kBlend>(high, highHalf(under)));
    }
    std::memcpy(out, &result, sizeof(Bytes));
}

// `count` texels from `src` (kOneColour: the same kGroup texels again and again) onto `dst`.
// kUntinted: the span's colour is opaque white (its factors are all 256), texels go in as they are.
template <BlendMode kBlend, bool kOneColour = false, bool kUntinted = false>
void blendOnto(uint32_t* dst, const uint32_t* src, int count, const Span& s)
{
    const Lanes f = factorsOf(s);
    int i = 0;
    for (; i + kGroup <= count; i += kGroup) blendGroup<kBlend, kUntinted>(dst + i, kOneColour ? src : src + i, s, f);
    if (i < count) {
        // The last few through a group whose missing texels are clear.
        const size_t rest = size_t(count - i) * 4;
        uint32_t in[kGroup] = {}, out[kGroup] = {};
        std::memcpy(in, kOneColour ? src : src + i, rest);
        std::memcpy(out, dst + i, rest);
        blendGroup<kBlend, kUntinted>(out, in, s, f);
        std::memcpy(dst + i, out, rest);
    }
}

// Texels along a span into `out`, stepping u and v.
template <bool kAxis, bool kClamp>
void gather(uint32_t* out, int count, const SoftwareRasterizer::Texture& t, int64_t& u, int64_t& v, int64_t du,
            int64_t dv)
{
    const int64_t maxX = t.width - 1, maxY = t.height - 1;
    const uint32_t* texels = t.pixels.data();
    if constexpr (kAxis) {
        int64_t ty = v >> 16;
        if constexpr (kClamp) ty = std::clamp<int64_t>(ty, 0, maxY);
        texels += ty * t.width;
    }
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        int64_t tx = u >> 16;
        if constexpr (kClamp) tx = std::clamp<int64_t>(tx, 0, maxX);
        if constexpr (kAxis) {
            out[i] = texels[tx];
        } else {
            int64_t ty = v >> 16;
            if constexpr (kClamp) ty = std::clamp<int64_t>(ty, 0, maxY);
            out[i] = texels[ty * t.width + tx];
        }
    }
}

constexpr int kChunk = 128;
constexpr int kShortestRunSpan = 4 * TexturePixels::kShortestRun;

// Texels of any alpha through the blend, untinted ones without the tint's multiply.
template <BlendMode kBlend>
void blendTexels(uint32_t* out, const uint32_t* texels, int n, const Span& s)
{
    if (s.mr == 255 && s.mg == 255 && s.mb == 255 && s.ma == 255) {
        blendOnto<kBlend, false, true>(out, texels, n, s);
    } else {
        blendOnto<kBlend>(out, texels, n, s);
    }
}

// A span along one texture row, left to right, inside the texture, walked by the row's runs
// (TexturePixels::runs): a clear run is skipped without reading it, an opaque one drawn untinted
// is copied whole, the rest goes through the blend. Pixel j shows texel (u + j * du) >> 16, so a
// run ending at texel e covers the pixels j < ((e << 16) - u) / du, rounded up.
template <BlendMode kBlend>
void blendAlongRuns(const Span& s)
{
    const SoftwareRasterizer::Texture& t = *s.texture;
    const int64_t ty = s.v >> 16;
    const uint32_t* row = t.pixels.data() + ty * t.width;
    const uint32_t* run = t.runs.data() + t.rowRuns[size_t(ty)];
    const uint32_t* const runsEnd = t.runs.data() + t.rowRuns[size_t(ty) + 1];
    const int64_t firstX = s.u >> 16;
    // The first run ending after the first texel.
    run = std::upper_bound(run, runsEnd, (uint32_t(firstX) << 2) | 3u);
    const bool unit = s.du == 65536;
    const bool copies = kBlend == BlendMode::Normal && s.mr == 255 && s.mg == 255 && s.mb == 255 && s.ma == 255;
    uint32_t buffer[kChunk];
    int i = 0;
    for (; i < s.count && run != runsEnd; ++run) {
        const int64_t endX = int64_t(*run >> 2);
        const uint32_t kind = *run & 3u;
        const int64_t stop = unit ? endX - firstX : ceilDiv((endX << 16) - s.u, s.du);
        const int n = int(std::min<int64_t>(s.count, stop)) - i;
        if (n <= 0) continue;
        uint32_t* out = s.dst + i;
        const bool copy = copies && kind == TexturePixels::kOpaqueRun;
        if (kind == TexturePixels::kClearRun) {
            // Nothing shows, in either blend mode.
        } else if (unit) {
            const uint32_t* src = row + firstX + i;
            if (copy) std::memcpy(out, src, size_t(n) * sizeof(uint32_t));
            else blendTexels<kBlend>(out, src, n, s);
        } else {
            int64_t u = s.u + int64_t(i) * s.du, v = s.v;
            for (int done = 0; done < n; done += kChunk) {
                const int m = std::min(kChunk, n - done);
                gather<true, false>(copy ? out + done : buffer, m, t, u, v, s.du, 0);
                if (!copy) blendTexels<kBlend>(out + done, buffer, m, s);
            }
        }
        i += n;
    }
}

// A textured span with one colour for the whole primitive: the sprite case, kept tight.
// kAxis: the texture row does not change along the span. kClamp: the span reaches past the
// texture's border (by rounding at the primitive's edge).
template <bool kAxis, bool kClamp, Mix kMix, BlendMode kBlend>
void texturedSpan(const Span& s)
{
    auto mix = [&s](uint32_t* out, const uint32_t* texels, int n) {
        if constexpr (kMix == Mix::Tint || kMix == Mix::Fade) {
            tintOnto<kMix == Mix::Fade>(out, texels, n, s);
        } else {
            blendTexels<kBlend>(out, texels, n, s);
        }
    };
    if constexpr (kAxis && !kClamp && kMix == Mix::Blend) {
        // Short spans (a chip, a letter) gain less from the runs than finding them costs.
        if (s.count >= kShortestRunSpan && s.du > 0 && s.texture->rowRuns.size() == size_t(s.texture->height) + 1) {
            blendAlongRuns<kBlend>(s);
            return;
        }
    }
    if constexpr (kAxis && !kClamp && kMix != Mix::Copy) {
        // One texel a pixel along one row (a picture drawn at its own size): straight from the row.
        if (s.du == 65536) {
            const SoftwareRasterizer::Texture& t = *s.texture;
            mix(s.dst, t.pixels.data() + (s.v >> 16) * t.width + (s.u >> 16), s.count);
            return;
        }
    }
    uint32_t buffer[kChunk];
    int64_t u = s.u, v = s.v;
    for (int done = 0; done < s.count; done += kChunk) {
        const int n = std::min(kChunk, s.count - done);
        uint32_t* out = s.dst + done;
        if constexpr (kMix == Mix::Copy) {
            gather<kAxis, kClamp>(out, n, *s.texture, u, v, s.du, s.dv);
        } else {
            gather<kAxis, kClamp>(buffer, n, *s.texture, u, v, s.du, s.dv);
            mix(out, buffer, n);
        }
    }
}

// A group of pixels under a colour whose share of every byte is `share`, the pixels' own
// weighing `weight` (255 - alpha).
inline void colourOver(uint32_t* out, Lanes share, Lanes weight)
{
    Bytes under;
    std::memcpy(&under, out, sizeof(Bytes));
    const Bytes result = join(div255(share + lowHalf(under) * weight), div255(share + highHalf(under) * weight));
    std::memcpy(out, &result, sizeof(Bytes));
}

template <BlendMode kBlend>
void solidSpan(const Span& s)
{
    const uint32_t colour = (s.ma << 24) | (s.mr << 16) | (s.mg << 8) | s.mb;
    if (kBlend == BlendMode::Normal && s.ma == 255) {
        std::fill_n(s.dst, s.count, colour);
        return;
    }
    // A group at a time, as a picture of the colour tinted by nothing would be.
    uint32_t group[kGroup];
    std::fill_n(group, kGroup, colour);
    if constexpr (kBlend == BlendMode::Normal) {
        // The colour's share of every byte is the same all along (blendLanes with it worked out
        // once): only the pixels under it are weighed.
        Bytes bytes;
        std::memcpy(&bytes, group, sizeof(Bytes));
        const Lanes src = lowHalf(bytes), a = alphaOf(src);
        const Lanes share = (src | kAlphaLanes) * a, weight = 255 - a;
        int i = 0;
        for (; i + kGroup <= s.count; i += kGroup) colourOver(s.dst + i, share, weight);
        if (i < s.count) {
            uint32_t out[kGroup] = {};
            const size_t remaining = size_t(s.count - i) * 4;
            std::memcpy(out, s.dst + i, remaining);
            colourOver(out, share, weight);
            std::memcpy(s.dst + i, out, remaining);
        }
        return;
    }
    blendOnto<kBlend, true, true>(s.dst, group, s.count, s);
}

template <bool kAxis, bool kClamp>
SpanFn pickTextured(Mix mix, BlendMode blend)
{
    switch (mix) {
    case Mix::Copy: return texturedSpan<kAxis, kClamp, Mix::Copy, BlendMode::Normal>;
    case Mix::Tint: return texturedSpan<kAxis, kClamp, Mix::Tint, BlendMode::Normal>;
    case Mix::Fade: return texturedSpan<kAxis, kClamp, Mix::Fade, BlendMode::Normal>;
    case Mix::Blend: break;
    }
    return blend == BlendMode::Additive ? texturedSpan<kAxis, kClamp, Mix::Blend, BlendMode::Additive>
                                        : texturedSpan<kAxis, kClamp, Mix::Blend, BlendMode::Normal>;
}

SpanFn texturedKernel(bool axis, bool clamp, Mix mix, BlendMode blend)
{
    if (axis) return clamp ? pickTextured<true, true>(mix, blend) : pickTextured<true, false>(mix, blend);
    return clamp ? pickTextured<false, true>(mix, blend) : pickTextured<false, false>(mix, blend);
}

SpanFn solidKernel(BlendMode blend)
{
    return blend == BlendMode::Additive ? solidSpan<BlendMode::Additive> : solidSpan<BlendMode::Normal>;
}
