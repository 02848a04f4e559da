/*
 * Shows one batch of rank rows as a vertical list whose items are filled on demand. setRankData
 * sorts a copy of the rows, draws the avatar numbers and then sets the row count; the two
 * callbacks installed by init make a blank item and fill it for a given index. The list and
 * createItem both fill through fillItem, so the layout of a rank is kept in one place.
 */
#include "Classes/account/GMRankLayer3.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMAvartarCircles.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr float kItemWidth = 1050;
constexpr float kItemHeight = 120;
constexpr float kMiddle = kItemHeight / 2;

eng::Label* leftLabel(const std::string& text, const char* font, float x, const eng::Color4B& colour)
{
    eng::Label* label = GMDialogParts::label(text, font, 24);
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setPosition(x, kMiddle);
    label->setTextColor(colour);
    return label;
}

eng::ui::Widget* emptyItem()
{
    GMImageViewFrame* item = GMImageViewFrame::create(kKeyChat, "chat_inbox_content.png");
    item->setScale9Enabled(true);
    item->ignoreContentAdaptWithSize(false);
    item->setContentSize(eng::Size(kItemWidth, kItemHeight));
    return item;
}

}  // namespace

GMRankLayer3* GMRankLayer3::create()
{
    auto* board = new GMRankLayer3();
    return eng::autoreleaseIfInitialized(board, board->init());
}

bool GMRankLayer3::init()
{
    if (!eng::ui::RecyclingListView::init()) return false;
    setDirection(Direction::VERTICAL);
    setBounceEnabled(true);
    setContentSize(eng::Size(1050, 507));
    setPosition(eng::Vec2(41.32f, 38.27f));
    setGravity(Gravity::LEFT);
    setRowExtent(kItemHeight);
    setRowMaker([] { return emptyItem(); });
    // The index counts from 0 and the rank from 1: index 9 is shown as rank 10 with mAvatars[9].
    // From index 10 on no picture was drawn, and the 1 is only a filler, as fillItem returns for
    // rank 11 before using it.
    setRowBinder([this](eng::ui::Widget* item, size_t index) {
        if (index < mSorted.size())
            fillItem(item, static_cast<int>(index) + 1, mSorted[index], mType, index < mAvatars.size() ? mAvatars[index] : 1);
    });
    return true;
}

void GMRankLayer3::setRankData(const std::vector<GM_RANK_DATA>& rows, int type)
{
    mRows = rows;
    // The sort works on a copy so that getRankData still gives the received order. It is stable,
    // so rows with equal values keep that order among themselves.
    mSorted = rows;
    std::stable_sort(mSorted.begin(), mSorted.end(),
                     [](const GM_RANK_DATA& a, const GM_RANK_DATA& b) { return a.value > b.value; });
    mType = type;
    mAvatars.clear();
    for (size_t i = 0; i < mSorted.size() && i < size_t(kShownRanks); ++i) mAvatars.push_back(GMCommon::random(1, 11));
    // Comes last because the row binder reads mSorted, mType and mAvatars, which must already
    // belong to the new rows.
    setRowCount(mSorted.size());
}

eng::ui::Widget* GMRankLayer3::createItem(int rank, const GM_RANK_DATA& row, int type)
{
    eng::ui::Widget* item = emptyItem();
    // The picture is drawn anew on each call, while the board's own rows take the stored number.
    fillItem(item, rank, row, type, GMCommon::random(1, 11));
    return item;
}

void GMRankLayer3::fillItem(eng::ui::Widget* item, int rank, const GM_RANK_DATA& row, int type, int avatarPicture)
{
    // The item may have shown another rank before; without this its old parts would stay among the
    // new ones.
    item->removeAllChildren();
    if (rank > kShownRanks) return;

    char medal[32];
    // The number is the rank itself, so rank 10 asks for popup_xephang_10.png.
    std::snprintf(medal, sizeof medal, "popup_xephang_%d.png", rank);
    eng::Sprite* medalPicture = GMDialogParts::sprite(kKeyLobby, medal);
    medalPicture->setPosition(105, kMiddle);
    item->addChild(medalPicture, 0, kMedal);

    eng::Node* holder = eng::Node::create();
    holder->setPosition(210, kMiddle);
    holder->setScale(0.75f);
    if (GMAvartarCircles* avatar = GMAvartarCircles::create()) {
        avatar->setAvartarByServerIndex(std::to_string(avatarPicture));
        holder->addChild(avatar);
    }
    holder->addChild(GMDialogParts::sprite(kKeyChat, "bg_avatar_header.png"));
    item->addChild(holder);

    const GMColor4B& c = kColorTextPopupContent;
    eng::Label* name = leftLabel(GMCommon::cutString(row.name, kNameLength), kFontSystem3Medium, 283.5f,
                                 eng::Color4B(c.r, c.g, c.b, c.a));
    item->addChild(name, 0, kName);
    eng::Label* value = leftLabel(GMCommon::addDot(row.value), kFontSystem3Bold, 787.5f, eng::Color4B(255, 223, 5, 255));
    item->addChild(value, 0, kValue);

    if (type == 1) {
        const bool exchange = GMCommon::getInstance()->getEnableChangeRevedoz();
        eng::Sprite* coin = exchange ? GMDialogParts::sprite(kKeyGameData, "data_icon_gold.png")
                                     : GMDialogParts::sprite(kKeySelectGame, "sg_icon_xu.png");
        coin->setPosition(745.5f, kMiddle);
        item->addChild(coin, 0, kCoin);
    }

    GMImageViewFrame* line = GMImageViewFrame::create(kKeySysDialog, "sys_line5.png");
    line->ignoreContentAdaptWithSize(false);
    line->setContentSize(eng::Size(kItemWidth, 2));
    // The line is centred on the item's lower edge, at x = 1050 / 2 = 525, and so divides it from
    // the next row.
    line->setPosition(eng::Vec2(kItemWidth / 2, 0));
    line->setOpacity(100);
    item->addChild(line);
}
