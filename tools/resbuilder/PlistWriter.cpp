/*
 * Builds nested dictionaries in memory through chained calls and serializes them at the end. A
 * stack holds the open dictionaries: a value goes into the top one under the pending key, and a
 * closed dictionary moves into its parent or, if outermost, becomes the root. The calls check this
 * order first and throw BuildError when it is broken.
 */
#include "tools/resbuilder/PlistWriter.h"

#include "engine/platform/Plist.h"
#include "tools/resbuilder/FileOutput.h"
#include "tools/resbuilder/ListFile.h"

#include <climits>
#include <cmath>
#include <utility>

namespace resbuilder {

PlistWriter& PlistWriter::beginDict() {
    if (mOpen.empty() && (mDone || mHasKey)) throw BuildError("plist: one top dictionary only");
    if (!mOpen.empty() && !mHasKey) throw BuildError("plist: a dictionary needs a key first");
    // The pending key moves onto the stack because keys set inside the new dictionary reuse mKey.
    // The top dictionary has no key and stores an empty one.
    mOpen.push_back({std::exchange(mKey, std::string()), {}});
    mHasKey = false;
    return *this;
}

PlistWriter& PlistWriter::endDict() {
    if (mOpen.empty()) throw BuildError("plist: endDict without beginDict");
    if (mHasKey) throw BuildError("plist: key without a value");
    Open done = std::move(mOpen.back());
    mOpen.pop_back();
    if (mOpen.empty()) {
        mRoot = std::move(done.map);
        mDone = true;
    } else {
        mOpen.back().map[done.key] = eng::Value(std::move(done.map));
    }
    return *this;
}

PlistWriter& PlistWriter::key(const std::string& name) {
    if (mOpen.empty() || mHasKey) throw BuildError("plist: key outside a dictionary or twice");
    mKey = name;
    mHasKey = true;
    return *this;
}

PlistWriter& PlistWriter::value(eng::Value v) {
    if (mOpen.empty() || !mHasKey) throw BuildError("plist: value without a key");
    // A key repeated within one dictionary replaces the earlier value without an error.
    mOpen.back().map[mKey] = std::move(v);
    mHasKey = false;
    return *this;
}

PlistWriter& PlistWriter::string(const std::string& v) { return value(eng::Value(v)); }

// The value is stored as an int, so anything outside that range throws instead of being cut down
// by the cast.
PlistWriter& PlistWriter::integer(long long v) {
    if (v < INT_MIN || v > INT_MAX) throw BuildError("plist: integer out of range");
    return value(eng::Value(static_cast<int>(v)));
}

// NaN and infinity are stored as 0.
PlistWriter& PlistWriter::real(double v) { return value(eng::Value(std::isfinite(v) ? v : 0.0)); }

PlistWriter& PlistWriter::boolean(bool v) { return value(eng::Value(v)); }

std::string PlistWriter::finish() {
    if (!mOpen.empty() || !mDone) throw BuildError("plist: unclosed dictionary");
    return eng::Plist::serialize(mRoot);
}

void PlistWriter::save(const std::string& path) { FileOutput::writeText(path, finish()); }

}  // namespace resbuilder
