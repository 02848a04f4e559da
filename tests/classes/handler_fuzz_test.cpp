// Every code a screen registers, fed the real messages of that code recorded from the local server
// over the tour (tests/fixtures/handler_corpus), mutations of them (wrong types, missing and
// duplicated fields and records, counts at INT_MIN/INT_MAX/-1, NaN/inf/1e308, card indexes
// 0/53/-1, ids out of range, a list blown up to GC_HANDLER_FUZZ_LIST records, a field of 65 000
// bytes), and random, truncated and oversized payloads with either success flag. No handler may
// crash, throw or trip the sanitizers, and the screen keeps running; after every message the
// player's own balances are neither negative nor non-finite, no player shows in two seats and no
// seat shows a negative or non-finite amount. The slowest server message of each screen is
// reported (a hang guard aside, nothing is timed here: bench/handler_worst_bench times them).
//
// Recording the corpus again: run the tour with GC_TOUR_CORPUS=tests/fixtures/handler_corpus.
// Recording the bench's messages again: run the fuzz in Release with
// GC_HANDLER_FUZZ_WORST=tests/fixtures/handler_worst (one file a screen).
//
// Reproducing a failure: each code prints "handler fuzz: <scene> <code> seed <n>" to stderr
// before it runs, so the last such line before a crash names it. Run again with
// GC_HANDLER_FUZZ_SEED=<base seed> (and GC_HANDLER_FUZZ_CODE=<code> to run that code only);
// GC_HANDLER_FUZZ_ROUNDS raises the number of payloads per code.
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/RefPtr.h"
#include "engine/testing/TestHarness.h"
#include "support/HandlerFuzzScenes.h"
#include "support/MessageCorpus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// ---- payloads ----

const char* const kTokens[] = {
    "0", "1", "-1", "2", "5", "9", "100", "2147483647", "2147483648", "-2147483649", "4294967296",
    "9223372036854775807", "-9223372036854775809", "99999999999999999999999999", "1e308", "1e309",
    "-1e309", "4.9e-324", "nan", "NaN", "-nan", "inf", "-inf", "Infinity", "0.5", "-0.0", "1.5e3",
    "0x1F", " 7", "+3", "", " ", "abc", "true", "false", "null", "#minigame#", "127.0.0.1",
    "http://127.0.0.1:1/x.png", "Vừa chơi", "Đ", "\xff\xfe", "\xc3", "%s%n", "a,b", "1,2,3", "1;2", "1|2",
    "1:2", "1#2", "1-2", "@", "\\", "\"", "<b>"};
const char* const kSeparators[] = {SEPERATOR_ELEMENT, SEPERATOR_ARRAY, SEPERATOR_DIFF_ARRAY, SEPERATOR_MID,
                                   SEPERATOR_N5,      ",",             ";",                  "|",
                                   ":",               "#",             "-",                  "_"};

class Payloads
{
public:
    explicit Payloads(uint64_t seed) : mRandom(seed) {}

    bool coin() { return pick(2) == 0; }

    // Round 0 and 1 are oversized; later rounds mix small random, structured and truncated ones.
    std::string make(int round)
    {
        switch (round) {
        case 0: return records(2000 + pick(2000), 1 + pick(12));
        case 1: return oversizedText();
        default: break;
        }
        switch (pick(5)) {
        case 0: return "";
        case 1: return tokens(1 + pick(40));
        case 2: return records(1 + pick(30), 1 + pick(12));
        case 3: {
            std::string whole = records(1 + pick(30), 1 + pick(12));
            return whole.substr(0, whole.empty() ? 0 : pick(whole.size()));
        }
        default: return bytes(pick(300));
        }
    }

private:
    size_t pick(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(mRandom) : 0; }
    const char* token() { return kTokens[pick(std::size(kTokens))]; }

    std::string tokens(size_t n)
    {
        std::string out;
        for (size_t i = 0; i < n; ++i) {
            if (i) out += kSeparators[pick(std::size(kSeparators))];
            out += token();
        }
        return out;
    }
    // Groups of records of fields, the shape of the lists most replies carry.
    std::string records(size_t count, size_t fields)
    {
        std::string out;
        for (size_t r = 0; r < count; ++r) {
            if (r) out += pick(50) == 0 ? SEPERATOR_DIFF_ARRAY : SEPERATOR_ARRAY;
            for (size_t f = 0; f < fields; ++f) {
                if (f) out += SEPERATOR_ELEMENT;
                out += pick(3) ? std::to_string(pick(200)) : token();
            }
        }
        return out;
    }
    std::string oversizedText()
    {
        switch (pick(3)) {
        case 0: return std::string(65536, '9');  // one huge number
        case 1: return std::string(65536, 'x') + SEPERATOR_ELEMENT + std::string(65536, 'y');
        default: return bytes(65536);
        }
    }
    std::string bytes(size_t n)
    {
        std::string out(n, '\0');
        for (char& c : out) c = static_cast<char>(pick(256));
        return out;
    }

    std::mt19937_64 mRandom;
};

uint64_t envNumber(const char* name, uint64_t fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

// The corpus, by code.
const std::map<std::string, std::vector<testsupport::CorpusMessage>>& corpus()
{
    static const auto messages = testsupport::MessageCorpus::load(GC_TEST_FIXTURES "/handler_corpus");
    return messages;
}

// Mutations of a recorded message's fields: its parts, records and fields taken apart at the
// separators, one thing changed, put together again.
class Mutations
{
public:
    explicit Mutations(uint64_t seed) : mRandom(seed) {}

    // A runaway list as long as a hostile server may send; GC_HANDLER_FUZZ_LIST sets another
    // length. Every screen reads it within seconds, under the sanitizers too.
    const size_t kBlownUpRecords = envNumber("GC_HANDLER_FUZZ_LIST", 100000);

    std::string mutate(const std::string& fields, int kind)
    {
        Parts parts = apart(fields);
        switch (kind % 7) {
        case 0: field(parts) = edge(); break;  // a wrong type, a count or an index at its edge
        case 1: {                               // a field missing
            auto& r = record(parts);
            if (!r.empty()) r.erase(r.begin() + std::ptrdiff_t(pick(r.size())));
            break;
        }
        case 2: {  // a field twice
            auto& r = record(parts);
            if (!r.empty()) {
                const size_t at = pick(r.size());
                r.insert(r.begin() + std::ptrdiff_t(at), r[at]);
            }
            break;
        }
        case 3: {  // a record twice (a player listed twice in a snapshot)
            auto& list = part(parts);
            if (!list.empty()) {
                const size_t at = pick(list.size());
                list.insert(list.begin() + std::ptrdiff_t(at) + 1, list[at]);
            }
            break;
        }
        case 4: field(parts) = std::string(65000, pick(2) ? '9' : 'x'); break;
        case 5: {  // the message cut short
            std::string whole = together(parts);
            return whole.substr(0, whole.empty() ? 0 : pick(whole.size()));
        }
        default: {  // every field of a record at its edge
            for (std::string& f : record(parts)) f = edge();
            break;
        }
        }
        return together(parts);
    }
    // The longest record list blown up to kBlownUpRecords records (nothing when it has none).
    std::string blowUp(const std::string& fields)
    {
        Parts parts = apart(fields);
        auto* longest = &parts.front();
        for (auto& p : parts)
            if (p.size() > longest->size()) longest = &p;
        if (longest->size() < 2) return {};  // no list in it
        const auto one = longest->back();
        longest->reserve(kBlownUpRecords);
        while (longest->size() < kBlownUpRecords) longest->push_back(one);
        return together(parts);
    }

private:
    using Record = std::vector<std::string>;
    using Parts = std::vector<std::vector<Record>>;

    static std::vector<std::string> cut(const std::string& text, char separator)
    {
        return GMJsonMessageData::split(text, separator);
    }
    static Parts apart(const std::string& text)
    {
        Parts parts;
        for (const std::string& p : cut(text, SEPERATOR_DIFF_ARRAY[0])) {
            std::vector<Record> records;
            for (const std::string& r : cut(p, SEPERATOR_ARRAY[0])) records.push_back(cut(r, SEPERATOR_ELEMENT[0]));
            parts.push_back(std::move(records));
        }
        return parts;
    }
    static std::string together(const Parts& parts)
    {
        std::string out;
        for (size_t p = 0; p < parts.size(); ++p) {
            if (p) out += SEPERATOR_DIFF_ARRAY;
            for (size_t r = 0; r < parts[p].size(); ++r) {
                if (r) out += SEPERATOR_ARRAY;
                for (size_t f = 0; f < parts[p][r].size(); ++f) {
                    if (f) out += SEPERATOR_ELEMENT;
                    out += parts[p][r][f];
                }
            }
        }
        return out;
    }
    size_t pick(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(mRandom) : 0; }
    std::vector<Record>& part(Parts& parts) { return parts[pick(parts.size())]; }
    Record& record(Parts& parts)
    {
        auto& list = part(parts);
        if (list.empty()) list.emplace_back();
        return list[pick(list.size())];
    }
    std::string& field(Parts& parts)
    {
        Record& r = record(parts);
        if (r.empty()) r.emplace_back();
        return r[pick(r.size())];
    }
    std::string edge()
    {
        static const char* const kEdges[] = {"-2147483648", "2147483647", "-1", "0", "53", "nan", "inf", "-inf",
                                             "1e308", "-1e308", "", "abc", "99999999999", "-99999999999", "1.5"};
        return kEdges[pick(std::size(kEdges))];
    }

    std::mt19937_64 mRandom;
};

uint64_t mix(uint64_t seed, const std::string& text)
{
    uint64_t h = 1469598103934665603ull ^ seed;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

class HandlerFuzz : public ::testing::TestWithParam<testsupport::FuzzScene>
{
protected:
    void SetUp() override { ASSERT_TRUE(stage.start()); }
    void TearDown() override { stage.stop(); }

    eng::RefPtr<GMBaseScene> enter() { return stage.enter(GetParam()); }

    testsupport::HandlerFuzzStage stage;
    eng::TestHarness& harness = stage.harness;
};

TEST_P(HandlerFuzz, EveryCode)
{
    const testsupport::FuzzScene& entry = GetParam();
    const uint64_t baseSeed = envNumber("GC_HANDLER_FUZZ_SEED", 20261228);
    const int rounds = static_cast<int>(envNumber("GC_HANDLER_FUZZ_ROUNDS", 16));
    const char* only = std::getenv("GC_HANDLER_FUZZ_CODE");

    eng::RefPtr<GMBaseScene> scene = enter();
    ASSERT_TRUE(scene) << entry.name << " could not be made";
    const std::vector<std::string> codes = scene->getGMEventCodes();
    ASSERT_FALSE(codes.empty()) << entry.name << " registers no code";

    int reentries = 0;
    size_t messages = 0, recorded = 0;
    std::vector<std::string> unrecorded;
    // The slowest server message, kept whole so that it can be saved for the bench.
    struct Slowest
    {
        double millis = -1;
        testsupport::CorpusMessage message;
    } slowest;
    for (const std::string& code : codes) {
        if (only && *only && code != only) continue;
        const uint64_t seed = mix(baseSeed, std::string(entry.name) + "/" + code);
        std::fprintf(stderr, "handler fuzz: %s %s seed %llu (base %llu)\n", entry.name, code.c_str(),
                     static_cast<unsigned long long>(seed), static_cast<unsigned long long>(baseSeed));
        SCOPED_TRACE(std::string("scene ") + entry.name + " code " + code + " base seed " + std::to_string(baseSeed));
        Payloads payloads(seed);
        Mutations mutations(seed);
        const bool serverCode = std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
        // The recorded messages as they came, then mutations of them, then random payloads.
        const auto found = corpus().find(code);
        const std::vector<testsupport::CorpusMessage> seeds =
            found == corpus().end() ? std::vector<testsupport::CorpusMessage>{} : found->second;
        if (seeds.empty()) unrecorded.push_back(code);
        recorded += seeds.size();
        const int mutated = seeds.empty() ? 0 : rounds + 1;
        const int total = int(seeds.size()) + mutated + rounds;
        for (int round = 0; round < total; ++round) {
            // A handler may have moved on to another screen (which took the handlers away): the
            // rest of the rounds run on a fresh one.
            if (harness.runningScene() != scene.get() || !scene->hasGMEvent(code)) {
                scene = enter();
                ASSERT_TRUE(scene);
                ++reentries;
                if (!scene->hasGMEvent(code)) break;  // registered only in some states
            }
            GMJsonMessage message(code);
            if (round < int(seeds.size())) {
                message.setSuccess(seeds[size_t(round)].success);
                message.setDataReceiver(seeds[size_t(round)].fields);
            } else if (round < int(seeds.size()) + mutated) {
                const int m = round - int(seeds.size());
                const testsupport::CorpusMessage& base = seeds[size_t(m) % seeds.size()];
                message.setSuccess(m % 9 == 8 ? !base.success : base.success);
                message.setDataReceiver(m == 0 ? mutations.blowUp(base.fields) : mutations.mutate(base.fields, m));
            } else {
                message.setSuccess(payloads.coin());
                message.setDataReceiver(payloads.make(round - int(seeds.size()) - mutated));
            }
            const size_t bytes = message.readDataReceiver().size();
            const auto started = std::chrono::steady_clock::now();
            EXPECT_NO_THROW({
                scene->callGMEvent(code, message);
                harness.runFrames(1);
            }) << "round " << round;
            const double millis =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            ++messages;
            // A hang guard only: how fast is the bench's question.
            EXPECT_LT(millis, 30000) << "round " << round << " (" << bytes << " bytes) hung";
            if (millis > 1000)
                std::fprintf(stderr, "handler fuzz: %s %s round %d took %.0f ms (%zu bytes)\n", entry.name,
                             code.c_str(), round, millis, bytes);
            // Local events (named, not numbered) carry what the client itself decided: their
            // payloads here are not a server's, so the state is checked after server codes only.
            if (serverCode) {
                if (millis > slowest.millis)
                    slowest = {millis, {code, message.getSuccess(), message.readDataReceiver()}};
                const std::string problem = testsupport::stateProblem(harness, harness.runningScene());
                EXPECT_TRUE(problem.empty()) << problem << " after round " << round << " (" << bytes << " bytes)";
            }
        }
        EXPECT_NO_THROW(harness.advance(1.0)) << "after " << code;
    }
    // Whatever the handlers left behind still runs.
    EXPECT_NO_THROW(harness.advance(5.0));
    std::string missing;
    for (const std::string& code : unrecorded) missing += " " + code;
    std::fprintf(stderr,
                 "handler fuzz: %s done, %zu codes, %zu messages (%zu recorded), %d fresh screens; slowest %s "
                 "%.1f ms (%zu bytes); codes without a recorded message:%s\n",
                 entry.name, codes.size(), messages, recorded, reentries, slowest.message.code.c_str(), slowest.millis,
                 slowest.message.fields.size(), missing.c_str());
    // GC_HANDLER_FUZZ_WORST names the folder that keeps each screen's slowest message (the bench's
    // fixtures, tests/fixtures/handler_worst).
    const char* worst = std::getenv("GC_HANDLER_FUZZ_WORST");
    if (worst && *worst && slowest.millis >= 0) {
        EXPECT_TRUE(testsupport::MessageCorpus::write(std::string(worst) + "/" + entry.name + ".txt", {slowest.message},
                                                      1, SIZE_MAX));
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, HandlerFuzz, ::testing::ValuesIn(testsupport::handlerFuzzScenes()),
                         [](const ::testing::TestParamInfo<testsupport::FuzzScene>& info) { return std::string(info.param.name); });

}  // namespace
