// What the slot benchmarks share: the full-screen slot of theme 63 entered on a test harness once
// the sheets its reels and popups draw from are loaded, reply fields joined as a server sends
// them, and the timed draw loop.
#pragma once

#include <benchmark/benchmark.h>

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/slots/GMSlot.h"
#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/testing/TestHarness.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace slotbench {

inline std::string fields(std::initializer_list<std::string> parts, const char* separator = SEPERATOR_ELEMENT)
{
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
    return text;
}

// The text tables and the sheets (the reels', the dialogs', the common one and any extra), then the
// slot scene of theme 63 entered and run two frames.
inline GMSlot* enterSlot63(eng::TestHarness& harness,
                           std::initializer_list<std::pair<const char*, const char*>> extraSheets = {})
{
    eng::Log::setConsoleEnabled(false);
    GMCommon::getInstance()->loadTextTables();
    std::vector<std::pair<const char*, const char*>> sheets = {
        {kPathLanQuePhuong, kKeyLanQuePhuong}, {kPathSysDialog, kKeySysDialog}, {kPathRes, kKeyRes}};
    sheets.insert(sheets.end(), extraSheets.begin(), extraSheets.end());
    for (auto [path, key] : sheets) {
        bool done = false;
        GMImageManager::getInstance()->load_plist(path, key, [&](const std::string&, const std::string&, bool) { done = true; });
        harness.runUntil([&] { return done; });
    }
    GMSlot* slot = GMSlot::createForGame(63);
    harness.enterScene(slot);
    harness.runFrames(2);
    return slot;
}

// One headless software draw at 1334 x 750 per iteration, timed, of `root` after a frame that
// `step` prepares (not timed); `whole`: nothing is kept from the frame before. `baseline`: drawn
// as before the frames were made cheaper, four pixels at a time and every picture drawn even when
// a later opaque one hides it (each picture's clear and opaque runs are still used).
template <class Step>
void timeDraws(benchmark::State& state, eng::TestHarness& harness, eng::Node* root, bool whole, Step step,
               bool baseline = false)
{
    auto renderer = eng::SdlRenderer::createHeadless(1334, 750);
    renderer->setDesignSize(eng::Size(1334, 750));
    renderer->device().setReuseFrames(!whole);
    renderer->device().setLeaveOutHidden(!baseline);
    eng::SoftwareRasterizer::setEightPixelGroups(!baseline);
    for (auto _ : state) {
        state.PauseTiming();
        step();
        harness.runFrames(1);
        state.ResumeTiming();
        renderer->renderNode(root);
    }
    state.counters["draw_calls"] = renderer->drawCallsLastFrame();
    state.counters["reused"] = renderer->device().reusedBatchesLastFrame();
    state.counters["hidden"] = renderer->device().hiddenTrianglesLastFrame();
    eng::SoftwareRasterizer::setEightPixelGroups(true);
}

}  // namespace slotbench
