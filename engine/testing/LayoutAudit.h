// What a player would see wrong on the running screen, found by walking the scene the way it is
// drawn: letters the font cannot draw, text cut by its box or the screen's edge, text hidden under
// opaque pixels drawn after it, touchable widgets off the screen or buried under another. The
// tour runs it at every screenshot; a finding not on its allow-list fails the walk.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Size.h"

namespace eng {

class Node;

struct LayoutFinding
{
    enum class Kind
    {
        MissingGlyph,    // a letter of the text has no glyph in the label's font
        TextCut,         // the text is larger than the label's own fixed box
        TextOffScreen,   // drawn letters lie outside the screen
        TextCovered,     // more than a quarter of the drawn letters lie under opaque pixels drawn later
        TouchOffScreen,  // less than 90 % of a touchable widget's box lies inside the screen
        TouchCovered,    // a touchable widget's box lies wholly inside one drawn after it
        ZeroSize,        // a sprite or button drawn at 0 x 0 (its frame is missing)
    };
    Kind kind;
    // Node names from the root, joined by "/"; an unnamed node shows its class ("Sprite", "ui::Button").
    std::string path;
    // For a person: the text, the share, the node in the way.
    std::string detail;
    // (covered kinds) The path of the node in the way; empty otherwise.
    std::string by;

    static const char* kindName(Kind kind);
    // "<kind> <path>: <detail>", one line.
    std::string describe() const;
};

class LayoutAudit
{
public:
    static constexpr float kCoveredShare = 0.25f;
    static constexpr float kTouchInsideShare = 0.9f;
    // A pixel at least this opaque hides what lies under it.
    static constexpr int kOpaqueAlpha = 200;

    // Walks `root` (drawn as the director draws it) on a screen of `screen` design units.
    // Whatever is drawn before a visible modal backdrop (a touch-taking layout over the whole
    // screen) is out of the player's reach and not judged.
    static std::vector<LayoutFinding> run(Node* root, const Size& screen = Size(1334.0f, 750.0f));
};

// The findings that are meant: one entry a line, "<kind> <path> | <why>", where the path may hold
// "*" for any run of characters; blank lines and lines starting with "#" are skipped. A covered
// finding's entry may also name what lies over it, "<kind> <path> under <path> | <why>", so that
// an overlap meant for one cover does not hide the same node under another.
class LayoutAllowList
{
public:
    struct Entry
    {
        std::string kind, path, under, reason;
        int line = 0;
    };

    // False, with the line named in `error`, for an entry without a known kind, a path or a reason.
    bool parse(const std::string& text, std::string& error);
    bool load(const std::string& file, std::string& error);
    bool allows(const LayoutFinding& finding) const;
    const std::vector<Entry>& entries() const { return mEntries; }

private:
    std::vector<Entry> mEntries;
};

}  // namespace eng
