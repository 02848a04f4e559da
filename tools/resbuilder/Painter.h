// Draws the placeholder picture of one frame or plain picture from its list entry: the style says
// what the picture is for (button, panel, card ...), the label what it says. Colours come from a
// hash of the name, so a frame looks the same in every build.
#pragma once

#include "tools/resbuilder/Canvas.h"
#include "tools/resbuilder/TextRenderer.h"

#include <string>

namespace resbuilder {

struct ArtSpec {
    std::string mName;  // frame name or picture path
    int mWidth = 0;
    int mHeight = 0;
    std::string mStyle;
    std::string mLabel;
};

class Painter {
public:
    explicit Painter(TextRenderer& text) : mText(text) {}

    // Throws BuildError for an unknown style (checked up front by isStyle).
    Canvas paint(const ArtSpec& entry);
    static bool isStyle(const std::string& style);
    static uint32_t hashName(const std::string& name);
    // The stable main colour of a name.
    static Colour baseColour(const std::string& name);

private:
    void label(Canvas& c, const std::string& text, float x, float y, float w, float h, int maxSize,
               Colour colour = {255, 255, 255, 255}, int outline = 1);
    void button(Canvas& c, const ArtSpec& s, Colour base);
    void panel(Canvas& c, const ArtSpec& s, Colour base, bool background);
    void icon(Canvas& c, const ArtSpec& s, Colour base);
    void avatar(Canvas& c, const ArtSpec& s, Colour base);
    void chip(Canvas& c, const ArtSpec& s, Colour base);
    // The ribbon below the top `clearTop` share of the picture, which stays transparent.
    void banner(Canvas& c, const ArtSpec& s, Colour base, float clearTop);
    void bar(Canvas& c, const ArtSpec& s, Colour base, bool filled);
    void cardFace(Canvas& c, const ArtSpec& s);
    void cardBack(Canvas& c, const ArtSpec& s, Colour base);
    void overlay(Canvas& c, const ArtSpec& s, Colour base);
    void glow(Canvas& c, const ArtSpec& s, Colour base);
    void signal(Canvas& c, const ArtSpec& s);
    void tick(Canvas& c, const ArtSpec& s);
    void ring(Canvas& c, const ArtSpec& s, Colour base);
    void plate(Canvas& c, const ArtSpec& s, Colour base);
    void titled(Canvas& c, const ArtSpec& s, Colour base);

    TextRenderer& mText;
};

}  // namespace resbuilder
