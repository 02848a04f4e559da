// The receive path (receive buffer → frame cutter → control-byte escaping → envelope → message →
// queue) over 10 000 realistic frames, against plain RapidJSON parsing the same envelope texts.
// Run with the message log switched off (null sink) and on (console off, one sink), and on the
// envelopes as the servers write them and in two other valid forms (one blank after "r":, blanks
// everywhere), which take the general reader.
// BM_ReceiveVsDom times both on the same bytes in the same run, alternating, and reports the median
// pass of each and "x_dom", the DOM's median over the path's (how many times faster the path is).
// Goals: x_dom >= 1.0 on every form with the log off, >= 0.9 with the log sink on.
#include <benchmark/benchmark.h>

#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMJsonEnvelope.h"
#include "Classes/core/GMReceiveBuffer.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/Log.h"
#include "tools/localserver/GameFrame.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string_view>
#include <vector>

namespace {

using localserver::GameFrame;

constexpr int kFrames = 10000;
constexpr size_t kReadSize = 4096;  // bytes per simulated socket read

struct Traffic
{
    std::vector<uint8_t> stream;         // every frame back to back, as the socket delivers them
    std::vector<std::string> envelopes;  // the same envelopes with the separators escaped (\u00XX)
    size_t messages = 0;
};

// A table snapshot: seats of user id, name, money, avatar, flags and a card list, the records split
// by SEPERATOR_ARRAY, grown until the text reaches the wanted size.
std::string tableSnapshot(std::mt19937& rng, size_t size)
{
    std::string text = std::string("1105") + SEPERATOR_ELEMENT + "1" + SEPERATOR_MID + "48213" + SEPERATOR_ELEMENT + "5000";
    int seat = 0;
    while (text.size() < size) {
        text += seat++ ? SEPERATOR_ARRAY : SEPERATOR_ELEMENT;
        text += std::to_string(100000 + rng() % 900000) + SEPERATOR_ELEMENT + "ng\xc6\xb0\xe1\xbb\x9di ch\xc6\xa1i " +
                std::to_string(seat) + SEPERATOR_ELEMENT + std::to_string(rng() % 100000000) + SEPERATOR_ELEMENT +
                "avatar_" + std::to_string(rng() % 40) + SEPERATOR_ELEMENT + "1" + SEPERATOR_ELEMENT + "0" +
                SEPERATOR_ELEMENT;
        for (int c = 0; c < 13; ++c) text += std::to_string(1 + rng() % 52) + (c < 12 ? "#" : "");
    }
    return text;
}

std::string escaped(const std::string& body)
{
    std::string out;
    return GMJsonEnvelope::escapeControlBytes(body, out) ? out : body;
}

// The forms an envelope comes in: as the servers write it, with one blank after "r":, and spaced out
// as a formatter would.
enum class Form
{
    Canonical,
    OneBlank,
    Spaced,
};

std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
    return text;
}

std::string inForm(const std::string& canonical, Form form)
{
    // The texts hold no quote unescaped, so these patterns only meet the envelope's own syntax.
    switch (form) {
    case Form::Canonical: return canonical;
    case Form::OneBlank: return replaced(canonical, "{\"r\":[", "{\"r\": [");
    case Form::Spaced: {
        std::string out = replaced(canonical, "{\"r\":[", "{ \"r\": [ ");
        out = replaced(out, "{\"v\":\"", "{ \"v\": \"");
        out = replaced(out, "\"},{", "\" }, {");
        out = replaced(out, "\"}]}", "\" } ] }");
        return out;
    }
    }
    return canonical;
}

Traffic makeTraffic(Form form)
{
    Traffic out;
    {
        std::mt19937 rng(7);
        for (int i = 0; i < kFrames; ++i) {
            std::vector<std::string> texts;
            int kind = static_cast<int>(rng() % 10);
            if (kind < 3) {
                texts.push_back(tableSnapshot(rng, 1024 + rng() % 3072));
            } else if (kind < 7) {
                texts.push_back(GameFrame::reply("1300", 1, {"48213", "ng\xc6\xb0\xe1\xbb\x9di ch\xc6\xa1i " + std::to_string(i),
                                                             "v\xc3\xa1n n\xc3\xa0y \"hay\" qu\xc3\xa1 :)"}));
            } else {
                texts.push_back(GameFrame::reply("1", 1, {"1", "1000"}));
                if (kind == 9) texts.push_back(GameFrame::reply("121002", 1, {"1500000", "20000"}));
            }
            std::string body = inForm(GameFrame::envelope(texts), form);
            auto frame = GameFrame::frame(body);
            out.stream.insert(out.stream.end(), frame.begin(), frame.end());
            out.envelopes.push_back(escaped(body));
            out.messages += texts.size();
        }
    }
    return out;
}

const Traffic& traffic(Form form = Form::Canonical)
{
    static const Traffic forms[] = {makeTraffic(Form::Canonical), makeTraffic(Form::OneBlank), makeTraffic(Form::Spaced)};
    return forms[static_cast<int>(form)];
}

// One pass of the receive path over the whole stream.
void receivePass(const Traffic& t, GMReceiveBuffer& buffer, GMJsonMessage& message)
{
    GMExtensionResponse* queue = GMExtensionResponse::getInstance();
    for (size_t at = 0; at < t.stream.size(); at += kReadSize) {
        size_t n = std::min(kReadSize, t.stream.size() - at);
        buffer.receive(t.stream.data() + at, n, [queue](std::string_view body) { queue->onExtensionResponse(body, "base"); });
        // The running screen takes the messages out again.
        while (queue->takeNext(message)) benchmark::DoNotOptimize(message.getCMD().size());
    }
}

// One pass of plain RapidJSON over the same envelopes (separators escaped, since it refuses them
// raw), reaching every "v" string without copying it.
void domPass(const Traffic& t)
{
    for (const std::string& text : t.envelopes) {
        rapidjson::Document doc;
        doc.Parse(text.c_str(), text.size());
        for (const rapidjson::Value& entry : doc["r"].GetArray()) benchmark::DoNotOptimize(entry["v"].GetStringLength());
    }
}

void receivePath(benchmark::State& state)
{
    const Traffic& t = traffic();
    GMReceiveBuffer buffer("base");
    GMJsonMessage message;
    for (auto _ : state) receivePass(t, buffer, message);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * t.messages));
}

void BM_ReceivePath_NullLog(benchmark::State& state)
{
    eng::Log::setEnabled(false);
    receivePath(state);
    eng::Log::setEnabled(true);
}
BENCHMARK(BM_ReceivePath_NullLog)->Unit(benchmark::kMillisecond);

void BM_ReceivePath_LogToSink(benchmark::State& state)
{
    eng::Log::setEnabled(true);
    eng::Log::setConsoleEnabled(false);
    size_t bytes = 0;
    int sink = eng::Log::addSink([&bytes](std::string_view line) { bytes += line.size(); });
    receivePath(state);
    eng::Log::removeSink(sink);
    eng::Log::setConsoleEnabled(true);
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_ReceivePath_LogToSink)->Unit(benchmark::kMillisecond);

// The yardstick alone.
void BM_PlainRapidJson(benchmark::State& state)
{
    const Traffic& t = traffic();
    for (auto _ : state) domPass(t);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * t.messages));
}
BENCHMARK(BM_PlainRapidJson)->Unit(benchmark::kMillisecond);

double median(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Argument 0: the form (0 canonical, 1 one blank, 2 spaced); argument 1: the log sink on (1) or off.
void BM_ReceiveVsDom(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const Traffic& t = traffic(static_cast<Form>(state.range(0)));
    const bool logged = state.range(1) != 0;
    size_t bytes = 0;
    int sink = -1;
    eng::Log::setEnabled(logged);
    if (logged) {
        eng::Log::setConsoleEnabled(false);
        sink = eng::Log::addSink([&bytes](std::string_view line) { bytes += line.size(); });
    }
    GMReceiveBuffer buffer("base");
    GMJsonMessage message;
    std::vector<double> path, dom;
    for (auto _ : state) {
        const auto start = Clock::now();
        receivePass(t, buffer, message);
        const auto middle = Clock::now();
        domPass(t);
        const auto end = Clock::now();
        path.push_back(std::chrono::duration<double>(middle - start).count());
        dom.push_back(std::chrono::duration<double>(end - middle).count());
        state.SetIterationTime(path.back());
    }
    if (logged) {
        eng::Log::removeSink(sink);
        eng::Log::setConsoleEnabled(true);
    }
    eng::Log::setEnabled(true);
    benchmark::DoNotOptimize(bytes);
    const double pathMedian = median(path), domMedian = median(dom);
    state.counters["path_ms"] = pathMedian * 1e3;
    state.counters["dom_ms"] = domMedian * 1e3;
    state.counters["x_dom"] = domMedian / pathMedian;
}
BENCHMARK(BM_ReceiveVsDom)->ArgsProduct({{0, 1, 2}, {0, 1}})->ArgNames({"form", "log"})->UseManualTime()
    ->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
