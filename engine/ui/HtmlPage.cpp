/*
 * Turns HTML into a title and a flat list of text and link blocks, with no tree and no styles.
 * parse walks the input once, gathering raw characters into running text or into the open link,
 * and a block tag or a link boundary ends the current piece. Each piece is decoded, has its white
 * space collapsed and is cut to a byte limit before it is stored. Broken markup raises no error:
 * an unclosed comment, tag or script ends the reading, and the blocks found so far are kept.
 */
#include "engine/ui/HtmlPage.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace eng::ui {
namespace {

// The cast matters because std::isspace is undefined for negative values, which bytes of UTF-8
// text can be where char is signed.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string lower(std::string text)
{
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void appendUtf8(std::string& out, uint32_t code)
{
    // Zero, surrogates and values past the Unicode range become U+FFFD, the replacement character.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        out.push_back(char(0xC0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        // Splits the code into 4, 6 and 6 bits: 0x20AC becomes 0xE2 0x82 0xAC.
        out.push_back(char(0xE0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (code >> 18)));
        out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
}

// The entities pages use in running text; an unknown one stays as written.
std::string decoded(const std::string& text)
{
    // The non-breaking space becomes a plain one, so collapsed can merge it with its neighbours.
    static const struct
    {
        const char* name;
        const char* text;
    } kNamed[] = {{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t semi = text[i] == '&' ? text.find(';', i) : std::string::npos;
        // An ampersand with no semicolon within ten characters is taken as ordinary text.
        if (semi == std::string::npos || semi - i > 10) {
            out.push_back(text[i]);
            continue;
        }
        const std::string name = text.substr(i + 1, semi - i - 1);
        bool done = false;
        if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string digits = name.substr(hex ? 2 : 1);
            char* end = nullptr;
            const unsigned long code = digits.empty() ? 0 : std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            // The number must fill the whole name: "&#65;" gives "A", while "&#65x;" stays as
            // written.
            if (!digits.empty() && end && *end == '\0') {
                appendUtf8(out, code > 0x10FFFF ? 0xFFFD : uint32_t(code));
                done = true;
            }
        } else {
            for (const auto& entity : kNamed)
                if (name == entity.name) {
                    out += entity.text;
                    done = true;
                }
        }
        // Jumps to the semicolon, and the loop steps past it. Decoded text is not read again, so
        // "&amp;lt;" gives "&lt;" and not "<".
        if (done) i = semi;
        else out.push_back(text[i]);
    }
    return out;
}

std::string collapsed(const std::string& text)
{
    std::string out;
    bool space = false;
    for (char c : text) {
        if (isSpace(c)) {
            // A space is only noted here and written before the next visible character, which
            // drops leading and trailing ones: " a \n b " gives "a b".
            space = !out.empty();
            continue;
        }
        if (space) out.push_back(' ');
        space = false;
        out.push_back(c);
    }
    return out;
}

// Cuts at most `limit` bytes without splitting a UTF-8 sequence.
std::string bounded(std::string text, size_t limit)
{
    if (text.size() <= limit) return text;
    // text[cut] is the first byte to go. If it continues a sequence, the cut moves back to the
    // lead byte: "abcé" with a limit of 4 becomes "abc".
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return text;
}

// Names the tags that separate pieces of text. Others, such as "b" or "span", let the text run on.
bool isBlockTag(const std::string& name)
{
    static const char* kBlocks[] = {"p",  "div", "br", "h1", "h2",    "h3",    "h4",     "h5",     "h6",   "li",
                                    "ul", "ol",  "tr", "td", "table", "hr",    "section", "article", "header",
                                    "footer", "body", "html", "head", "blockquote", "pre", "nav", "main"};
    for (const char* block : kBlocks)
        if (name == block) return true;
    return false;
}

// One tag: its lower-case name (without "/"), whether it closes, and the value of "href".
struct Tag
{
    std::string name;
    bool closing = false;
    std::string href;
    bool hasHref = false;
};

// Takes the characters between "<" and ">". The name also ends at a slash, so "br/" reads as "br".
Tag readTag(const std::string& inside)
{
    Tag tag;
    size_t i = 0;
    while (i < inside.size() && isSpace(inside[i])) ++i;
    if (i < inside.size() && inside[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const size_t nameStart = i;
    while (i < inside.size() && !isSpace(inside[i]) && inside[i] != '/' && inside[i] != '>') ++i;
    tag.name = lower(inside.substr(nameStart, i - nameStart));
    // Attributes: name, optional "=" and a quoted or bare value.
    while (i < inside.size()) {
        while (i < inside.size() && (isSpace(inside[i]) || inside[i] == '/')) ++i;
        const size_t attrStart = i;
        while (i < inside.size() && !isSpace(inside[i]) && inside[i] != '=' && inside[i] != '/') ++i;
        const std::string attr = lower(inside.substr(attrStart, i - attrStart));
        // The name is empty at the end of the tag or at a stray "=", and reading stops there.
        if (attr.empty()) break;
        while (i < inside.size() && isSpace(inside[i])) ++i;
        std::string value;
        if (i < inside.size() && inside[i] == '=') {
            ++i;
            while (i < inside.size() && isSpace(inside[i])) ++i;
            if (i < inside.size() && (inside[i] == '"' || inside[i] == '\'')) {
                const char quote = inside[i++];
                const size_t end = inside.find(quote, i);
                // A value without its closing quote takes the rest of the tag.
                value = inside.substr(i, end == std::string::npos ? std::string::npos : end - i);
                i = end == std::string::npos ? inside.size() : end + 1;
            } else {
                // A bare value ends at white space only, so the slashes in href=/a/b stay in it.
                const size_t valueStart = i;
                while (i < inside.size() && !isSpace(inside[i])) ++i;
                value = inside.substr(valueStart, i - valueStart);
            }
        }
        // The first "href" wins. Entities are decoded here, since links often write "&" as
        // "&amp;".
        if (attr == "href" && !tag.hasHref) {
            tag.href = decoded(value);
            tag.hasHref = true;
        }
    }
    return tag;
}

// Finds the case-insensitive end tag "</name" from `from`; npos when there is none.
size_t findEndTag(const std::string& html, const std::string& name, size_t from)
{
    const std::string needle = "</" + name;
    for (size_t at = html.find("</", from); at != std::string::npos; at = html.find("</", at + 2))
        if (lower(html.substr(at, needle.size())) == needle) return at;
    return std::string::npos;
}

}  // namespace

// A given content type decides alone, without its parameters: "Text/HTML ; charset=utf-8" counts
// as HTML. Only when it is empty does the first visible character of the body decide, and a blank
// body is not HTML.
bool HtmlPage::isHtml(const std::string& contentType, const std::string& body)
{
    const std::string type = lower(contentType);
    if (!type.empty()) {
        const std::string media = type.substr(0, type.find(';'));
        return collapsed(media) == "text/html" || collapsed(media) == "application/xhtml+xml";
    }
    for (char c : body)
        if (!isSpace(c)) return c == '<';
    return false;
}

// For example, "Hi <a href=x>there</a> you" gives the text "Hi", a link "there" to "x" and the
// text "you", in page order.
HtmlPage HtmlPage::parse(const std::string& html)
{
    HtmlPage page;
    std::string text;  // running text not yet in a block
    bool inLink = false;
    Block link;
    link.kind = Block::Kind::LINK;

    auto add = [&page](Block block) {
        // Decoding comes first because it can produce spaces to collapse, and cutting comes last
        // so that it cannot split an entity.
        block.text = bounded(collapsed(decoded(block.text)), kMaxTextBytes);
        // A full list drops further blocks, but parsing goes on and can still find the title.
        if (page.mBlocks.size() >= kMaxBlocks) return;
        if (block.kind == Block::Kind::TEXT && block.text.empty()) return;
        // A link without words of its own shows where it goes.
        if (block.kind == Block::Kind::LINK && block.text.empty()) block.text = bounded(block.href, kMaxTextBytes);
        page.mBlocks.push_back(std::move(block));
    };
    auto flushText = [&] {
        if (inLink) return;
        Block block;
        block.text = text;
        add(std::move(block));
        text.clear();
    };

    size_t i = 0;
    while (i < html.size()) {
        if (html[i] != '<') {
            const size_t next = html.find('<', i);
            const std::string run = html.substr(i, next == std::string::npos ? std::string::npos : next - i);
            (inLink ? link.text : text) += run;
            if (next == std::string::npos) break;
            i = next;
            continue;
        }
        if (html.compare(i, 4, "<!--") == 0) {
            const size_t end = html.find("-->", i + 4);
            i = end == std::string::npos ? html.size() : end + 3;
            continue;
        }
        const size_t close = html.find('>', i + 1);
        if (close == std::string::npos) break;  // a tag cut off at the end: nothing more to show
        const std::string inside = html.substr(i + 1, close - i - 1);
        i = close + 1;
        if (inside.empty() || inside[0] == '!' || inside[0] == '?') continue;
        const Tag tag = readTag(inside);
        if (tag.name.empty()) continue;

        // The content is skipped up to the end tag without looking for tags, since a script may
        // hold "<" of its own. The first title that is not empty is kept, and none of this content
        // reaches the running text.
        if (!tag.closing && (tag.name == "script" || tag.name == "style" || tag.name == "title")) {
            const size_t end = findEndTag(html, tag.name, i);
            const std::string content = html.substr(i, end == std::string::npos ? std::string::npos : end - i);
            if (tag.name == "title" && page.mTitle.empty())
                page.mTitle = bounded(collapsed(decoded(content)), kMaxTextBytes);
            if (end == std::string::npos) break;
            const size_t endClose = html.find('>', end);
            i = endClose == std::string::npos ? html.size() : endClose + 1;
            continue;
        }
        if (tag.name == "a") {
            if (inLink) {  // an unclosed link ends where the next one starts, or at its end tag
                inLink = false;
                add(link);
            }
            if (!tag.closing && tag.hasHref) {
                // This must come before inLink is set, as flushText does nothing inside a link;
                // the words before the link thus form a block ahead of it. An "a" without "href"
                // opens no link, and its words stay in the running text.
                flushText();
                inLink = true;
                link.text.clear();
                link.href = tag.href;
            }
            continue;
        }
        if (isBlockTag(tag.name)) {
            // A block tag does not split a link but leaves a space, so "One<br>Two" reads "One
            // Two".
            if (inLink) link.text += ' ';
            else flushText();
        }
    }
    // Stores a link still open when the input ends; inLink is cleared so that the flushText below
    // can act.
    if (inLink) {
        inLink = false;
        add(link);
    }
    flushText();
    return page;
}

}  // namespace eng::ui
