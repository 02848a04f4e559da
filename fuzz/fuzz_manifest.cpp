// Arbitrary bytes through the asset updater's manifest reader (manifests come from the update
// server). Nothing may crash, leak or hit undefined behaviour, and version comparison stays a
// consistent order on whatever versions it reads.
#include "engine/network/Manifest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::network::Manifest manifest;
    if (!manifest.parse(text)) return 0;
    const std::string& version = manifest.getVersion();
    if (eng::network::Manifest::compareVersions(version, version) != 0) std::abort();
    for (const auto& [id, asset] : manifest.getAssets()) {
        const int ab = eng::network::Manifest::compareVersions(version, asset.path);
        const int ba = eng::network::Manifest::compareVersions(asset.path, version);
        if ((ab < 0) != (ba > 0) || (ab == 0) != (ba == 0)) std::abort();
    }
    return 0;
}
