/*
 * Builds a settings panel of three rows: a hotline to dial, a feedback entry and the account's
 * activation state. init picks the texts and the layout from GMCommon, and the row builders give
 * each button a tag. All the buttons share cbItem, which uses that tag to decide what a tap does.
 * mHotline has to be set before the rows are built, because the hotline button prints it.
 */
#include "Classes/account/GMSettingUI3.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace {

constexpr float kRowWidth = 516;
const eng::Color4B kTitleColour(255, 223, 5, 255);
const eng::Color4B kTextColour(255, 241, 160, 255);

// Stretches the frame picture to the row size. Adapting to the content is switched off first, so
// that the size set afterwards holds instead of the picture's own.
GMImageViewFrame* rowPicture(float height)
{
    GMImageViewFrame* row = GMImageViewFrame::create(kKeyChat, "chat_inbox_content.png");
    if (!row) return nullptr;
    row->setScale9Enabled(true);
    row->ignoreContentAdaptWithSize(false);
    row->setContentSize(eng::Size(kRowWidth, height));
    return row;
}

eng::Label* rowLabel(const std::string& text, const char* font, const eng::Color4B& colour, float x, float y)
{
    eng::Label* label = GMDialogParts::label(text, font, 20);
    label->setTextColor(colour);
    label->setPosition(x, y);
    return label;
}

}  // namespace

GMSettingUI3* GMSettingUI3::create(GMBaseScene* scene)
{
    auto* node = new GMSettingUI3();
    return eng::autoreleaseIfInitialized(node, node->init(scene));
}

void GMSettingUI3::registerInRegistry()
{
    // The lambda captures nothing and builds a new panel for the scene it is given on each call;
    // the badge labels are not used by this panel.
    GMRegistry::getInstance()->setScenePanelFactory(
        kPanelName, [](GMBaseScene* scene, const GMRegistry::BadgeLabels&) -> eng::Node* {
            return GMSettingUI3::create(scene);
        });
}

// Accepts 3 to 15 characters out of digits, '+', '*' and '#'. "19001234" passes, while "1900 1234"
// fails on the blank and an empty string fails on its length.
bool GMSettingUI3::isDialable(const std::string& number)
{
    if (number.size() < 3 || number.size() > 15) return false;
    for (char c : number)
        if (!((c >= '0' && c <= '9') || c == '+' || c == '*' || c == '#')) return false;
    return true;
}

bool GMSettingUI3::init(GMBaseScene* scene)
{
    if (!eng::Node::init()) return false;
    mScene = scene;
    GMCommon* common = GMCommon::getInstance();
    const bool cash = common->getEnableChangeRevedoz();
    const bool verified = common->mMe.mActivated != 0;
    // Only a number that can be dialled gets a button.
    if (isDialable(common->mHotline)) mHotline = common->mHotline;

    // The row is created even when it gets no button, so the null check and the naming below can
    // treat all three rows alike.
    eng::Node* hotline = createItem("", "", 1, cash && !mHotline.empty());
    eng::Node* feedback = createItemMid();
    eng::Node* account = createItem(common->getStringforKey("k9xsetting3_1"),
                                    common->getStringforKey(verified ? "k9xsetting3_3" : "k9xsetting3_2"), 3, true);
    if (!hotline || !feedback || !account) return false;
    hotline->setName(kRowHotline);
    feedback->setName(kRowFeedback);
    account->setName(kRowAccount);
    hotline->setPosition(274, 500);
    feedback->setPosition(274, 350);
    account->setPosition(274, 200);
    addChild(hotline);
    addChild(feedback);
    addChild(account);
    // Without the cash features the hotline row is hidden and the other two move up, from 350 to
    // 400 and from 200 to 230, to spread over the freed space.
    if (!cash) {
        hotline->setVisible(false);
        feedback->setPositionY(400);
        account->setPositionY(230);
    }
    return true;
}

eng::Node* GMSettingUI3::createItem(const std::string& title, const std::string& text, int tag, bool withButton)
{
    // The vertical positions below are fractions of this height, so they follow it. At 130 with a
    // button, the title sits at 110.5, the text at 84.5 and the button at 32.5.
    const float h = tag == 2 ? 170.0f : 130.0f;
    GMImageViewFrame* row = rowPicture(h);
    if (!row) return nullptr;
    if (!title.empty())
        row->addChild(rowLabel(title, kFontSystem3Bold, kTitleColour, 258, (withButton ? 0.85f : 0.7f) * h));
    if (!text.empty()) {
        float y = 0.65f * h;
        if (tag == 2) y = (withButton ? 0.6f : 0.45f) * h;
        eng::Label* label = rowLabel(text, kFontSystem3Medium, kTextColour, 258, y);
        // The fixed width makes a long text wrap inside the 516-wide row; 258 is the middle of
        // that row.
        label->setWidth(350);
        label->setHorizontalAlignment(eng::TextHAlignment::CENTER);
        row->addChild(label);
    }
    if (eng::Sprite* line = GMDialogParts::sprite(kKeySelectGame, "sg_linepopup.png")) {
        line->setPosition(258, 0);
        row->addChild(line);
    }
    if (withButton) {
        GMButtonFrameWithLabel* button = GMButtonFrameWithLabel::create(kKeySelectGame, "sg_setting_row_btn.png");
        if (!button) return nullptr;
        button->setName(kButtonName);
        // cbItem identifies the row by this tag alone, so a new row needs its own value and a
        // matching branch there.
        button->setTag(tag);
        button->setTitleFontPath(kFontSystem3Bold);
        button->setTitleFontSize(20);
        // The hotline button shows the number it dials; the account button what it does.
        button->setTitleText(tag == 1 ? "Hotline: " + mHotline : GMCommon::getInstance()->getStringforKey("k9xsetting3_4"));
        button->setPosition(eng::Vec2(258, 0.25f * h));
        button->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { cbItem(sender, type); });
        row->addChild(button);
    }
    return row;
}

eng::Node* GMSettingUI3::createItemMid()
{
    GMImageViewFrame* row = rowPicture(170);
    if (!row) return nullptr;
    GMButtonFrame* button = GMButtonFrame::create(kKeySelectGame, "sg_gop_y.png");
    if (!button) return nullptr;
    button->setName(kButtonName);
    button->setTag(2);
    button->setPosition(eng::Vec2(89.1f, 85.02f));
    button->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { cbItem(sender, type); });
    row->addChild(button);
    if (eng::Sprite* arrow = GMDialogParts::sprite(kKeySelectGame, "sg_arrow_2.png")) {
        arrow->setPosition(137.21f, 120.22f);
        row->addChild(arrow);
    }
    eng::Label* label =
        rowLabel(GMCommon::getInstance()->getStringforKey("k9x_gop_y"), kFontSystem3Medium, kTextColour, 158.98f, 88.69f);
    // Anchored at the left, unlike the centred labels of the other rows, so the text starts beside
    // the icon whatever its length.
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    row->addChild(label);
    return row;
}

void GMSettingUI3::cbItem(eng::Ref* sender, eng::ui::Widget::TouchEventType type)
{
    // The listener passes a general Ref, while scaling and tags need a Node; any other sender is
    // ignored.
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (!button) return;
    switch (type) {
    case eng::ui::Widget::TouchEventType::BEGAN: button->setScale(1.05f); break;
    // A touch that began on the button but was cancelled must undo the enlargement as well, or the
    // button would stay at 1.05.
    case eng::ui::Widget::TouchEventType::CANCELED: button->setScale(1.0f); break;
    case eng::ui::Widget::TouchEventType::ENDED:
        button->setScale(1.0f);
        // Tag 3, the account button, acts like the scene's back key. The hotline button dials only
        // a number that isDialable has accepted, since init leaves mHotline unset otherwise.
        if (button->getTag() == 3) {
            if (mScene) mScene->onBackButtonKey();
        } else if (button->getTag() != 2 && !mHotline.empty()) {
            GMEngine::getInstance()->openNum(mHotline);
        }
        break;
    default: break;
    }
}
