/*
 * Generates a short mono sound from an entry's kind and a hash of its path, wraps it as 16-bit WAV
 * and has lame encode it to the output path. make drives the chain: synthesise yields samples,
 * wavBytes adds the header, and the WAV goes to the work folder for the encoder to read. It waits
 * for the encoder, so the result is known when it returns.
 */
#include "tools/resbuilder/SoundMaker.h"

#include "tools/resbuilder/FileOutput.h"
#include "tools/resbuilder/ListFile.h"
#include "tools/resbuilder/Painter.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

extern char** environ;

namespace resbuilder {

namespace {
// Each kind is handled by name in synthesise. One added only here would play as a steady tone of
// 0.35 seconds at the base frequency.
constexpr std::array kKinds = {"click", "chime", "rise", "fall", "noise", "fanfare"};
constexpr double kTau = 6.283185307179586;
}  // namespace

bool SoundMaker::isKind(const std::string& kind) {
    return std::find(kKinds.begin(), kKinds.end(), kind) != kKinds.end();
}

std::vector<int16_t> SoundMaker::synthesise(const SoundSpec& entry) {
    uint32_t h = Painter::hashName(entry.mPath);
    double baseFreq = 320 + h % 480;  // 320..800 Hz, per name
    const std::string& k = entry.mKind;
    double seconds = k == "click" ? 0.06 : k == "noise" ? 0.45 : k == "fanfare" ? 0.9 : 0.35;
    size_t n = size_t(seconds * kSampleRate);
    std::vector<int16_t> out(n);
    // The xorshift steps below would give zero for ever from a zero state, so the lowest bit is
    // set.
    uint32_t noise = h | 1;
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate, u = t / seconds;
        double freq = baseFreq, amp = 1.0;
        if (k == "click") {
            freq = baseFreq * 2;
            amp = std::exp(-u * 6);
        } else if (k == "chime") {
            // The decay restarts whenever u passes a multiple of 0.4, giving strikes at 0, 0.4 and
            // 0.8. The first is at the base pitch, the others at 1.5 times it.
            freq = u < 0.4 ? baseFreq : baseFreq * 1.5;
            amp = std::exp(-std::fmod(u, 0.4) * 7);
        } else if (k == "rise") {
            freq = baseFreq * (1 + u);
            amp = 1 - u;
        } else if (k == "fall") {
            freq = baseFreq * (2 - u);
            amp = 1 - u;
        } else if (k == "fanfare") {
            static constexpr double kSteps[] = {1.0, 1.25, 1.5, 2.0};
            // Four equal steps: u = 0.6 gives 2.4, so step 2 plays at 1.5 times the base, and the
            // remainder 0.4 drives a decay that restarts with each step.
            freq = baseFreq * kSteps[std::min<size_t>(3, size_t(u * 4))];
            amp = 0.3 + 0.7 * std::exp(-std::fmod(u * 4, 1.0) * 3);
        }
        // The phase is summed rather than computed from the time, so a change of frequency bends
        // the wave without a jump, which would be heard as a click.
        phase += kTau * freq / kSampleRate;
        double v = std::sin(phase) + 0.3 * std::sin(2 * phase);
        if (k == "noise") {
            // Rattle: bursts of noise, like chips or a shaken bowl.
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
            // The remainder 0 to 2000 maps to -1 to 1, and the sine swells the noise between
            // silence and full level 18 times a second.
            v = (double(noise % 2001) / 1000.0 - 1) * (0.5 + 0.5 * std::sin(kTau * 18 * t));
        }
        double attack = std::min(1.0, t / 0.004);  // no click at the start
        // The tone stays below 1.3 in size, so 0.45 brings it under 0.585. The clamp keeps the
        // cast within int16_t.
        out[i] = int16_t(std::clamp(v * amp * attack * 0.45, -1.0, 1.0) * 32767);
    }
    return out;
}

std::vector<uint8_t> SoundMaker::wavBytes(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    // The RIFF size leaves out its own first 8 bytes, hence 36 plus the data from a 44 byte
    // header. Two samples give 4 data bytes, a RIFF size of 40 and a file of 48 bytes.
    uint32_t dataSize = uint32_t(samples.size() * 2);
    tag("RIFF"), u32(36 + dataSize), tag("WAVE");
    tag("fmt "), u32(16), u16(1), u16(1), u32(kSampleRate), u32(kSampleRate * 2), u16(2), u16(16);
    tag("data"), u32(dataSize);
    for (int16_t s : samples) u16(uint16_t(s));
    return b;
}

void SoundMaker::make(const SoundSpec& entry, const std::string& lamePath, const std::string& workDir,
                      OutputFolder& output) {
    // The scratch name keeps the whole output path, which the catalogue makes unique, so parallel
    // jobs do not overwrite each other's WAV.
    std::string wav = workDir + "/" + entry.mPath + ".wav";
    std::string mp3 = output.file(entry.mPath);
    std::vector<uint8_t> bytes = wavBytes(synthesise(entry));
    FileOutput::writeBytes(wav, bytes.data(), bytes.size());
    // Run lame directly (no shell), so names are never interpreted as commands.
    std::vector<std::string> args = {lamePath, "--quiet", "-b", "64", wav, mp3};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change before the spawn. The list
    // must end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, lamePath.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        throw BuildError(entry.mPath + ": cannot start " + lamePath);
    }
    int status = 0;
    // An encoder killed by a signal did not exit normally, so it counts as a failure just like a
    // nonzero exit code.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw BuildError(entry.mPath + ": lame failed");
    }
}

}  // namespace resbuilder
