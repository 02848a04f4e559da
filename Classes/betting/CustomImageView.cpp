/*
 * Shows an amount as a label with a chip picture beside it. The amount is set at once or counted
 * up to, and both ways store the target in mShown and then let followLevel pick the picture.
 */
#include "Classes/betting/CustomImageView.h"

#include "Classes/core/GMActionTextMoney.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <cmath>

CustomImageView* CustomImageView::create()
{
    auto* view = new CustomImageView();
    return eng::autoreleaseIfInitialized(view, view->init());
}

bool CustomImageView::init()
{
    if (!GMImageViewFrame::init()) return false;
    loadFrameTexture(kKeyPoker, "poker_money_bg1.png");
    currCall = mShown = 0;
    mLevel = 1;
    mChip = GMDialogParts::sprite(kKeyPoker, "poker_chip1.png");
    mChip->setPosition(eng::Vec2(5.98f, 12.72f));
    addChild(mChip);
    mLabel = GMDialogParts::label("", kFontSystem3Medium, 20);
    mLabel->setTextColor(eng::Color4B(189, 177, 100, 255));
    mLabel->setPosition(eng::Vec2(53.94f, 12.72f));
    addChild(mLabel);
    return true;
}

int CustomImageView::chipLevel(double multiple)
{
    if (multiple < 5) return 1;
    if (multiple < 10) return 2;
    if (multiple < 50) return 3;
    return 4;
}

void CustomImageView::setMoney(double amount, double unit)
{
    mShown = amount;
    // A count still running would overwrite the text set here.
    mLabel->stopAllActions();
    mLabel->setString(GMCommon::convertMoney(amount));
    followLevel(amount, unit);
}

void CustomImageView::countTo(double amount, double unit, float seconds)
{
    const double from = mShown;
    // Holds the target from the start, so getDisplayValue gives the final amount while the label
    // is still counting, and a count begun meanwhile starts from that amount.
    mShown = amount;
    mLabel->stopAllActions();
    if (GMActionTextMoney* count = GMActionTextMoney::create(seconds, from, amount, false)) mLabel->runAction(count);
    else mLabel->setString(GMCommon::convertMoney(amount));
    followLevel(amount, unit);
}

void CustomImageView::followLevel(double amount, double unit)
{
    // Written this way round so that a NaN unit is refused along with 0 and negatives; the pile
    // then stays as it was.
    if (!(unit > 0)) return;
    // With a unit of 100, an amount of 990 is 9 whole units and gives level 2, while 1000 gives
    // level 3.
    const int level = chipLevel(std::floor(amount / unit));
    if (level == mLevel) return;
    mLevel = level;
    if (eng::SpriteFrame* frame =
            GMImageManager::getInstance()->spriteFrame(kKeyPoker, "poker_chip" + std::to_string(level) + ".png"))
        mChip->setSpriteFrame(frame);
}
