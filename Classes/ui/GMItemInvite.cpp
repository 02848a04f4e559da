/*
 * Builds a fixed-size list row from a stretched picture, three labels at mid height and a thin
 * dividing line, then writes a player's data into those labels on request. Since init fails when a
 * label cannot be made, set and setID use the labels without a null test. Neither of them touches
 * the user id kept on the row.
 */
#include "Classes/ui/GMItemInvite.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"

#include <cstdio>

GMItemInvite* GMItemInvite::create()
{
    auto* row = new GMItemInvite();
    return eng::autoreleaseIfInitialized(row, row->init());
}

bool GMItemInvite::init()
{
    if (!GMImageViewFrame::init()) return false;
    loadFrameTexture(kKeyChat, "chat_inbox_content.png");
    setScale9Enabled(true);
    setContentSize(eng::Size(kWidth, kHeight));
    eng::RefPtr<eng::Label>* labels[] = {&mLbNumber, &mLbName, &mLbMoney};
    const float xs[] = {100, 410, 720};
    for (int i = 0; i < 3; ++i) {
        *labels[i] = eng::Label::createWithTTF("", kFontSystem3Medium, 20);
        if (!*labels[i]) return false;
        (*labels[i])->setPosition(xs[i], kHeight / 2);
        addChild(labels[i]->get());
    }
    // The dividing line is optional: the row is still accepted when its view cannot be made.
    if (GMImageViewFrame* line = GMImageViewFrame::create(kKeySysDialog, "sys_line5.png")) {
        line->ignoreContentAdaptWithSize(false);
        line->setContentSize(eng::Size(kWidth, 2));
        line->setPosition(kWidth / 2, 0);
        line->setOpacity(100);
        addChild(line);
    }
    return true;
}

void GMItemInvite::set(int number, const std::string& name, double money)
{
    char digits[16];
    // Pads to at least two digits: 7 becomes "07", while 120 stays "120".
    std::snprintf(digits, sizeof digits, "%02d", number);
    mLbNumber->setString(digits);
    mLbName->setString(GMCommon::cutString(name, 15));
    mLbMoney->setString(GMCommon::convertMoney(money));
}

void GMItemInvite::setID(int number) { mLbNumber->setString(GMCommon::intToStr(number)); }
