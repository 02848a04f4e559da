/*
 * Turns lines of a message log into a corpus file and reads such files back. Parsing first
 * restores the one-byte separators the log spells out as words, then cuts each message at them
 * into code, status and fields. Writing drops duplicates and keeps a spread of lengths for each
 * code. The escaping is what lets a raw tab and newline delimit the stored columns and lines.
 */
#include "support/MessageCorpus.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>

namespace testsupport {

namespace {

constexpr std::string_view kReceived = "receiver from Smartfox - ";

// The separators as the message log writes them, in byte order 0x01..0x05.
constexpr std::string_view kWords[] = {"  ELEMENT  ", "  ARRAY  ", "  DIFF_ARRAY  ", "  MID  ", "  N5  "};

// Puts back one byte for each separator word, its index in kWords plus one: "  MID  " is at index
// 3 and becomes 0x04. The spaces are part of the match, so a bare "MID" inside a field stays as it
// is.
std::string unreadable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        bool matched = false;
        for (size_t w = 0; w < std::size(kWords) && !matched; ++w) {
            if (text.compare(i, kWords[w].size(), kWords[w]) != 0) continue;
            out.push_back(char(w + 1));
            i += kWords[w].size();
            matched = true;
        }
        if (!matched) out.push_back(text[i++]);
    }
    return out;
}

}  // namespace

std::vector<CorpusMessage> MessageCorpus::fromLog(const std::vector<std::string>& lines)
{
    std::vector<CorpusMessage> out;
    for (const std::string& line : lines) {
        const size_t at = line.find(kReceived);
        if (at == std::string::npos) continue;
        // The search starts behind the marker, so a " :: " earlier in the line is not taken for
        // the start of the message.
        const size_t text = line.find(" :: ", at + kReceived.size());
        if (text == std::string::npos) continue;
        const std::string raw = unreadable(std::string_view(line).substr(text + 4));
        CorpusMessage m;
        const size_t element = raw.find('\x01');
        // Without an element separator `element` is npos, so the whole text becomes the code, and
        // the message keeps its default success and empty fields.
        m.code = raw.substr(0, element);
        if (element != std::string::npos) {
            // For example "220", 0x01, "1", 0x04, "abc" gives code 220, success and the fields
            // "abc". With no 0x04 the status runs to the end of the text and the fields stay
            // empty.
            const size_t mid = raw.find('\x04', element);
            // As the client reads it: a status above 0 is a success.
            const std::string status = raw.substr(element + 1, mid == std::string::npos ? std::string::npos : mid - element - 1);
            // A status that does not start with a number reads as 0, a failure.
            m.success = std::strtol(status.c_str(), nullptr, 10) > 0;
            if (mid != std::string::npos) m.fields = raw.substr(mid + 1);
        }
        if (!m.code.empty()) out.push_back(std::move(m));
    }
    return out;
}

bool MessageCorpus::write(const std::string& path, const std::vector<CorpusMessage>& messages, size_t perCode,
                          size_t maxBytes)
{
    // The set removes exact duplicates, and the map writes the codes in sorted order.
    std::map<std::string, std::set<CorpusMessage>> byCode;
    for (const CorpusMessage& m : messages)
        if (m.fields.size() <= maxBytes) byCode[m.code].insert(m);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (auto& [code, distinct] : byCode) {
        std::vector<CorpusMessage> list(distinct.begin(), distinct.end());
        // Stable, so messages of equal length keep the set's order and the same input gives the
        // same file.
        std::stable_sort(list.begin(), list.end(),
                         [](const CorpusMessage& a, const CorpusMessage& b) { return a.fields.size() < b.fields.size(); });
        // Spread over the lengths: the shortest and the longest always among them.
        std::vector<CorpusMessage> kept;
        for (size_t k = 0; k < std::min(perCode, list.size()); ++k) {
            // With 10 messages and `perCode` 4 the indexes are 0, 3, 6 and 9. A `perCode` of 1
            // takes the first branch, which avoids dividing by zero and keeps the shortest.
            const size_t i = perCode <= 1 || list.size() <= perCode ? k : k * (list.size() - 1) / (perCode - 1);
            kept.push_back(list[i]);
        }
        for (const CorpusMessage& m : kept)
            out << escape(m.code) << '\t' << (m.success ? '1' : '0') << '\t' << escape(m.fields) << '\n';
    }
    return bool(out);
}

std::map<std::string, std::vector<CorpusMessage>> MessageCorpus::load(const std::string& path)
{
    std::map<std::string, std::vector<CorpusMessage>> out;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        for (const auto& entry : std::filesystem::directory_iterator(path, error))
            if (entry.path().extension() == ".txt") files.push_back(entry.path());
        // Directory iteration has no fixed order; sorting makes the order of messages within a
        // code repeatable.
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(path);
    }
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            const size_t a = line.find('\t');
            const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
            if (b == std::string::npos) continue;
            CorpusMessage m{unescape(line.substr(0, a)), line.substr(a + 1, b - a - 1) != "0", unescape(line.substr(b + 1))};
            out[m.code].push_back(std::move(m));
        }
    }
    return out;
}

std::string MessageCorpus::escape(const std::string& text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and wrongly count as below
        // 0x20.
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, so that text which already contains "\x41" comes back
        // unchanged instead of as "A".
        if (byte < 0x20 || c == '\\' || byte == 0x7f) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string MessageCorpus::unescape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Needs two characters after the "\x"; a shorter tail is copied literally.
        if (text[i] == '\\' && i + 3 < text.size() + 0 && text[i + 1] == 'x') {
            out += char(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace testsupport
