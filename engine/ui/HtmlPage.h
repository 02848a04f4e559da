// What the engine's web view shows of an HTML page: its title, its text in paragraphs and its
// links, in page order. Scripts, styles and comments are skipped: nothing of a page ever runs.
#pragma once

#include <string>
#include <vector>

namespace eng::ui {

class HtmlPage
{
public:
    struct Block
    {
        enum class Kind { TEXT, LINK };
        Kind kind = Kind::TEXT;
        std::string text;  // white space collapsed, entities decoded
        std::string href;  // a link's target as the page wrote it
    };

    // Bounds for pages of any size: further blocks are dropped, longer texts are cut.
    static constexpr size_t kMaxBlocks = 200;
    static constexpr size_t kMaxTextBytes = 4000;

    static HtmlPage parse(const std::string& html);
    // Whether a reply is a page to show: an HTML content type, or none and text that starts with
    // a tag.
    static bool isHtml(const std::string& contentType, const std::string& body);

    const std::string& getTitle() const { return mTitle; }
    const std::vector<Block>& getBlocks() const { return mBlocks; }

private:
    std::string mTitle;
    std::vector<Block> mBlocks;
};

}  // namespace eng::ui
