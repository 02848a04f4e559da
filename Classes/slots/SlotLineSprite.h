// One payline's badge (its number, at the left or right edge of the reel area) and its drawing: a
// segment from the badge to the first cell centre and then from cell to cell. The drawing is a
// child of the layer one level below the sprite; it shows for a time when asked or tapped.
#pragma once

#include "Classes/slots/SlotLineData.h"
#include "engine/scene/Node.h"

#include <string>

class GMButtonFrame;
class SlotLineGroup;

class SlotLineSprite : public eng::Node
{
public:
    static SlotLineSprite* create();
    bool init() override;

    virtual int getIndexLine() const { return mIndexLine; }
    virtual SlotLineGroup* getLineGroup() const { return mLineGroup; }
    virtual void setLineGroup(SlotLineGroup* group) { mLineGroup = group; }

    // Stores the side, shows the sprite and places the badge at the point.
    void setPositionIndex(const eng::Vec2& point, bool left);
    // false: the badge shows only with its line (and is hidden now).
    void setNumberOnTop(bool onTop);

    // The four line styles (games 61/62, 63-65, 20, 21). The badge must already be placed; a line
    // whose badge found no place (see SlotLineGroup) is drawn from its first cell, without one.
    void initWithData(const SlotLineData& line);
    void initWithDataTienGioi(const SlotLineData& line);
    void initWithDataNongTrai(const SlotLineData& line);
    void initWithDataThanQuay(const SlotLineData& line);

    // One segment of the drawing: a nine-sliced picture from `from` towards `to`.
    void drawLine(const std::string& key, const std::string& picture, const eng::Vec2& from, const eng::Vec2& to,
                  float width);

    void showLineByTime(float t);
    void stopAllShow();

    GMButtonFrame* getBadge() const { return mBadge; }
    eng::Node* getDrawing() const { return mDrawing; }
    bool isBadgeLeft() const { return mBadgeLeft; }
    bool hasBadgePlace() const { return mPlaced; }
    bool isNumberOnTop() const { return mNumberOnTop; }

protected:
    SlotLineSprite() = default;

private:
    struct Style
    {
        const char* key;
        const char* segmentFormat;  // with id mod segmentMod
        int segmentMod;
        const char* badgeFormat;    // with id mod badgeMod
        int badgeMod;
        float badgeSize;
        float numberSize;
        float lineWidth;
        bool numberOnTop;
    };
    void build(const SlotLineData& line, const Style& style);
    void onBadgeTapped();

    int mIndexLine = -1;
    SlotLineGroup* mLineGroup = nullptr;  // not owned: the layer holds the sprite
    GMButtonFrame* mBadge = nullptr;      // child
    bool mBadgeLeft = true;
    bool mPlaced = false;
    eng::Node* mDrawing = nullptr;        // child of the layer
    bool mNumberOnTop = true;
};
