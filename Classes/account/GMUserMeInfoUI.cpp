/*
 * Builds the player's own profile panel: a personal page, a mission list and, when cash is shown,
 * three money histories, each behind a tab. init builds the pages from one GMUserInfoData and adds
 * reply handlers to the scene; opening a tab shows its page and requests its data the first time,
 * and replies come back through those handlers. The avatar picker is a layer beside the tabs, and
 * showTabs swaps the two. mInfo is the shared state that the personal page and the picker are
 * built from, so it is set before either is built or rebuilt.
 */
#include "Classes/account/GMUserMeInfoUI.h"

#include "Classes/account/GMColumnRow.h"
#include "Classes/account/GMProfileText.h"
#include "Classes/account/GMTabUser3Vostral.h"
#include "Classes/account/GMUserChangePassDialog.h"
#include "Classes/account/GMUserInfo_HisTab.h"
#include "Classes/account/GMUserUpdateInfo.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSDKFacebook.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/screens/GMHeaderBarLayer.h"
#include "Classes/ui/GMAvartarCircles.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMButtonUtils.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

#include <cstdio>

namespace {

constexpr float kTabY = 585.45f;
constexpr float kPageX = 33.81f;
constexpr float kPageY = 28.77f;

std::string text(const std::string& key) { return GMCommon::getInstance()->getStringforKey(key); }

eng::Label* addLabel(eng::Node* parent, const std::string& caption, const char* font, float size, float x, float y,
                     float anchorX, const eng::Color4B& colour = eng::Color4B::WHITE)
{
    eng::Label* label = GMDialogParts::label(caption, font, size);
    label->setAnchorPoint(eng::Vec2(anchorX, 0.5f));
    label->setPosition(x, y);
    label->setTextColor(colour);
    parent->addChild(label);
    return label;
}

eng::ui::ListView* addList(eng::Node* parent, const eng::Size& size, const eng::Vec2& position, bool vertical)
{
    eng::ui::ListView* list = eng::ui::ListView::create();
    list->setDirection(vertical ? eng::ui::ScrollView::Direction::VERTICAL : eng::ui::ScrollView::Direction::HORIZONTAL);
    list->setBounceEnabled(true);
    list->setContentSize(size);
    list->setPosition(position);
    parent->addChild(list);
    return list;
}

}  // namespace

GMUserMeInfoUI* GMUserMeInfoUI::create(GMBaseScene* scene, const GMUserInfoData& info)
{
    auto* panel = new GMUserMeInfoUI();
    return eng::autoreleaseIfInitialized(panel, panel->init(scene, info));
}

void GMUserMeInfoUI::registerInRegistry()
{
    // The profile record is fetched when the factory runs, not when it is registered, so each
    // panel starts from the record of that moment.
    GMRegistry::getInstance()->setScenePanelFactory(kPanelName, [](GMBaseScene* scene, const GMRegistry::BadgeLabels&) {
        return create(scene, GMHeaderBarLayer::profileRecord());
    });
}

// Decides the number of tabs, the gold row, the action rows and the history handler. The tabs and
// the handler take the answer once, in init, while the personal page asks again at every rebuild.
bool GMUserMeInfoUI::cashShown() const { return GMSupport::getInstance()->IsEnalbeDThuong(); }

bool GMUserMeInfoUI::init(GMBaseScene* scene, const GMUserInfoData& info)
{
    Frame frame;
    frame.size = eng::Size(1313, 703);
    frame.title = text("info_user_title");
    frame.innerPosition = eng::Vec2(kPageX, kPageY);
    frame.innerSize = eng::Size(1243, 532);
    frame.closePosition = eng::Vec2(1284.4f, 682.09f);
    if (!initFrame(scene, frame)) return false;
    setPosition(eng::Vec2(667, 360));

    // The steps below depend on this order: the personal page and the avatar picker read mInfo,
    // buildTabs adds to mTabPages, and initTab2 fills mAvatarLayer.
    mInfo = info;
    mTabPages = eng::Node::create();
    addChild(mTabPages);
    mAvatarLayer = eng::Node::create();
    mAvatarLayer->setVisible(false);
    addChild(mAvatarLayer);
    initBaomatCap2();
    initKHoat();

    buildTabs();
    initTab2();
    if (scene) {
        // Each handler holds a counted reference, so the panel stays alive as long as the scene
        // keeps the handlers, and a late reply still reaches a live object even if the panel has
        // been closed.
        eng::RefPtr<GMUserMeInfoUI> self(this);
        scene->addGMEvent(CMD_VERIFY_PHONE_OTP, [self](GMJsonMessage m) { self->onGMEventKHoatSuccess(m); });
        scene->addGMEvent(CMD_UPDATE_PERSONAL_DATA, [self](GMJsonMessage m) { self->onGMEventThongTinCaNhan(m); });
        // Without cash there are no history lists to fill, so this handler is left out.
        if (cashShown())
            scene->addGMEvent(CMD_MONEY_HISTORY, [self](GMJsonMessage m) { self->onGMEventLichSuTien(m); });
        scene->addGMEvent(CMD_LOGIN_SECURITY_ON, [self](GMJsonMessage m) { self->onGMEventBaoMatDangNhapDangKy(m); });
        scene->addGMEvent(CMD_LOGIN_SECURITY_OFF, [self](GMJsonMessage m) { self->onGMEventBaoMatDangNhapHuy(m); });
    }
    return true;
}

// ---- tabs ----

void GMUserMeInfoUI::buildTabs()
{
    const bool cash = cashShown();
    const int count = cash ? 5 : 2;
    const float centre = getContentSize().width / 2;
    static const char* const kTitles[5][2] = {{"popup_info_tab1", ""},
                                              {"popup_info_tab2", ""},
                                              {"popup_info_tab3", ""},
                                              {"popup_info_tab4_1", "popup_info_tab4_2"},
                                              {"popup_info_tab5_1", "popup_info_tab5_2"}};
    for (int i = 0; i < count; ++i) {
        GMTabUser3Vostral* tab = GMTabUser3Vostral::create();
        if (!tab) continue;
        // The index ties a tab to its page in mPages: 0 is the personal page, 1 the missions, 2 to
        // 4 the histories. The pages below are pushed in that same order, and onClickTab and
        // sendOnce rely on it.
        tab->setIndex(i);
        tab->setTitle(text(kTitles[i][0]) + (*kTitles[i][1] ? text(kTitles[i][1]) : std::string()));
        // Five tabs stand 238 apart around the centre: tab 2 gets centre + 476 - 476, the centre
        // itself. Two tabs stand 250 apart, at centre - 125 and centre + 125.
        tab->setPosition(eng::Vec2(cash ? centre + 238.0f * i - 476 : centre + 250 * (i - 0.5f), kTabY));
        tab->addClickEventListener([this, tab](eng::Ref*) { onClickTab(tab); });
        mTabPages->addChild(tab);
        mTabs.push_back(tab);
    }

    mPersonalPage = eng::Node::create();
    mPersonalPage->setPosition(kPageX, kPageY);
    mTabPages->addChild(mPersonalPage);
    mPages.push_back(mPersonalPage);
    buildPersonalPage();

    eng::Node* missions = eng::Node::create();
    mTabPages->addChild(missions);
    mPages.push_back(missions);
    initEventMissionTab(missions);

    if (cash) {
        for (int kind = 0; kind < 3; ++kind) {
            GMUserInfo_HisTab* history = GMUserInfo_HisTab::create();
            if (!history) continue;
            mTabPages->addChild(history);
            mPages.push_back(history);
            mHistories[kind] = history;
        }
    }
    for (eng::Node* page : mPages) page->setVisible(page == mPersonalPage);
    // The first tab is opened directly instead of through onClickTab; its page is already visible
    // and has nothing to request.
    if (!mTabs.empty()) mTabs[0]->Open();
}

void GMUserMeInfoUI::onClickTab(GMTabUser3* tab)
{
    // A press on the tab that is already open changes nothing and sends nothing. Otherwise the
    // other tabs are closed first, so one tab stays open and the page with its index is the one
    // shown.
    if (!tab || tab->IsOpen()) return;
    for (GMTabUser3Vostral* other : mTabs)
        if (other != tab) other->Close();
    tab->Open();
    const int index = tab->getIndex();
    for (size_t i = 0; i < mPages.size(); ++i) mPages[i]->setVisible(static_cast<int>(i) == index);
    sendOnce(index);
}

void GMUserMeInfoUI::sendOnce(int index)
{
    // The flag is set when the request goes out, not when the reply comes, so switching back and
    // forth while waiting does not send it twice. The personal page, index 0, matches neither
    // branch.
    if (index == 1) {
        if (mMissionsRequested) return;
        mMissionsRequested = true;
        GMSendData::getInstance()->requestEventMissionTab();
    } else if (index >= 2 && index <= 4) {
        // History kinds start at 0 while their tabs start at 2, so tab 3 checks flag 1 and asks
        // for kind 1.
        bool& asked = mHistoryRequested[index - 2];
        if (asked) return;
        asked = true;
        GMSendData::getInstance()->lichsuTien(index - 2);
    }
}

// ---- personal info ----

eng::Node* GMUserMeInfoUI::createItemHoso(int type, const std::string& icon, const std::string& title,
                                          const std::string& value, float y)
{
    // type picks the form of the row. Type 1 shows a name and an id, and its icon argument is the
    // name text, not a picture. Type 5 is a pressable row with a pen and no value. The others show
    // icon, title and yellow value, and differ only in the sheet the icon is taken from.
    eng::ui::Layout* row = eng::ui::Layout::create();
    row->setContentSize(eng::Size(850, 62));
    row->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    row->setPosition(eng::Vec2(792.7f, y));
    // The name is the title as shown, which is what getRow looks for.
    row->setName(title);
    if (eng::SpriteFrame* plate = GMImageManager::getInstance()->spriteFrame(kKeySysDialog, "sys_line_title5.png")) {
        row->setBackGroundImage(plate);
        row->setBackGroundImageScale9Enabled(true);
    }
    mPersonalPage->addChild(row);
    const float middle = 31;
    const eng::Color4B yellow = eng::Color4B::YELLOW;
    if (type == 1) {
        mNameLabel = addLabel(row, icon, kFontSystem3Bold, 24, 43.18f, middle, 0);
        eng::Label* shown = addLabel(row, value, kFontSystem3Medium, 20, 812.07f, middle, 1, yellow);
        // The title ends 7 to the left of the value, so the value label has to exist first to give
        // its width. A value 100 wide puts the title's right edge at 812.07 - 100 - 7 = 705.07.
        addLabel(row, title, kFontSystem3Medium, 20, 812.07f - shown->getContentSize().width - 7, middle, 1);
        return row;
    }
    const char* sheet = type == 3 ? kKeyGameData : type == 4 ? kKeySelectGame : kKeySysDialog_Extend;
    eng::Sprite* picture = GMDialogParts::sprite(sheet, icon);
    picture->setPosition(62.8f, middle);
    row->addChild(picture);
    if (type == 5) {
        addLabel(row, title, kFontSystem3Medium, 20, 109.19f, middle, 0, eng::Color4B(255, 254, 3, 235));
        eng::Sprite* pen = GMDialogParts::sprite(kKeySysDialog_Extend, "sys_popup_icon_pen.png");
        pen->setPosition(807.2f, middle);
        row->addChild(pen);
        // This only lets the row take touches; the caller attaches what a press does.
        row->setTouchEnabled(true);
        return row;
    }
    addLabel(row, title, kFontSystem3Medium, 20, 109.19f, middle, 0);
    // The name lets buildPersonalPage fetch the value label back out of the returned row.
    addLabel(row, value, kFontSystem3Medium, 20, 812.07f, middle, 1, yellow)->setName(kMoneyLabelName);
    return row;
}

void GMUserMeInfoUI::buildPersonalPage()
{
    mPersonalPage->removeAllChildren();
    // These labels were children of the page and are gone with it. Without the reset,
    // changeDisplayMoney could write to a deleted label, above all to the gold one, which is not
    // made again when cash is hidden.
    mMoney1Label = mMoney2Label = mPhoneLabel = mNameLabel = nullptr;
    const int login = GMCommon::getInstance()->mMe.mLoginType;
    const bool cash = cashShown();

    mAvatarButton = GMButtonFrame::create(kKeySelectGame, "bg_avatar_header.png");
    if (mAvatarButton) {
        mAvatarButton->setScale(1.4f);
        mAvatarButton->setPosition(eng::Vec2(182.74f, 348.17f));
        mPersonalPage->addChild(mAvatarButton);
        mAvatar = GMAvartarCircles::create();
        if (mAvatar) {
            const eng::Size side = mAvatarButton->getContentSize();
            mAvatar->setPosition(side.width / 2, side.height / 2);
            mAvatarButton->addChild(mAvatar);
            mAvatar->setAvartarByServerIndex(mInfo.avatar);
        }
        // Login type 2 cannot change the avatar; cbOpenTab2 checks the same condition itself.
        mAvatarButton->setTouchEnabled(login != 2);
        GMDialogParts::onPress(mAvatarButton, mAvatarButton, 1.4f, 1.4f * 1.05f, [this] { cbOpenTab2(); });
        eng::Sprite* mark = GMDialogParts::sprite(kKeySysDialog_Extend, "sys_popup_edit_ava.png");
        mark->setPosition(235.29f, 417.4f);
        mPersonalPage->addChild(mark);
    }
    eng::ui::ImageView* line = eng::ui::ImageView::create();
    line->loadTexture(GMImageManager::getInstance()->spriteFrame(kKeySysDialog, "sys_line5.png"));
    line->ignoreContentAdaptWithSize(false);
    line->setContentSize(eng::Size(2, 532));
    line->setOpacity(100);
    line->setPosition(eng::Vec2(361.52f, 266));
    mPersonalPage->addChild(line);

    char id[64];
    // userId is a double; this format prints it as whole digits, without a fraction or an
    // exponent, so 12345678 appears as "12345678".
    std::snprintf(id, sizeof id, "%.0f", mInfo.userId);
    createItemHoso(1, GMProfileText::shortName(mInfo.name), "UID", id, 437);
    eng::Node* phone = createItemHoso(2, "sys_popup_hoso_phone.png", text("ui_info_1"),
                                      GMProfileText::maskPhone(mInfo.phone), 371);
    mPhoneLabel = dynamic_cast<eng::Label*>(phone->getChildByName(kMoneyLabelName));
    // The phone row shares its form with the money rows, so its value label is renamed to keep it
    // apart from theirs.
    if (mPhoneLabel) mPhoneLabel->setName("phone");
    // h is the slot of the second balance, counted from 0 at y 437 in steps of 66. With cash it is
    // 3, giving 437 - 198 = 239; without, it is 2, giving 305, where the gold row would otherwise
    // be. The action rows follow in slots h + 1 to h + 3.
    const int h = cash ? 3 : 2;
    if (cash) {
        eng::Node* row = createItemHoso(3, "data_icon_gold.png", text("mney_boom"), convertMoney(mInfo.money1), 305);
        mMoney1Label = dynamic_cast<eng::Label*>(row->getChildByName(kMoneyLabelName));
    }
    eng::Node* row2 = createItemHoso(4, "sg_icon_xu.png", text("mney_xu"), convertMoney(mInfo.money2), 437 - 66.0f * h);
    mMoney2Label = dynamic_cast<eng::Label*>(row2->getChildByName(kMoneyLabelName));
    if (cash) {
        auto action = [this](eng::Node* row, std::function<void()> run) {
            // createItemHoso returns a plain node, while a press needs a widget, hence the cast.
            if (auto* widget = dynamic_cast<eng::ui::Widget*>(row)) GMDialogParts::onPress(widget, row, 1.0f, 1.02f, std::move(run));
        };
        action(createItemHoso(5, "sys_popup_hoso_thongtin.png", text("k9x_profile_info"), "", 437 - 66.0f * (h + 1)),
               [this] { cbUpdateAccount(); });
        action(createItemHoso(5, "sys_popup_hoso_xacthuc.png", text("k9x_profile_xacthuc"), "", 437 - 66.0f * (h + 2)),
               [this] { cbKHoatAccount(); });
        // Only login types 0 and 2 get the login security row. It comes last, so leaving it out
        // makes no gap between the rows.
        if (login == 0 || login == 2)
            action(createItemHoso(5, "sys_popup_hoso_otp.png", text("vostralodp"), "", 437 - 66.0f * (h + 3)),
                   [this] { openLoginSecurity(); });
    }

    mBtnQuit = GMButtonFrameWithLabel::create(kKeySysDialog_Extend, "sys_button_red.png", kKeySysDialog_Extend,
                                              "sys_button_red.png");
    if (mBtnQuit) {
        mBtnQuit->setName("quit");
        mBtnQuit->setTitleFontName(kFontSystem3Bold);
        mBtnQuit->setTitleFontSize(30);
        mBtnQuit->setTitleText(text("quit_button"));
        mBtnQuit->setTitleOutline(eng::Color4B(185, 114, 106, 150), 2);
        // For login type 0 the button moves down to make room for the password button at 187.68;
        // otherwise it sits about midway between the two places.
        mBtnQuit->setPosition(eng::Vec2(182.74f, login == 0 ? 100.74f : 144));
        mPersonalPage->addChild(mBtnQuit);
        GMDialogParts::onPress(mBtnQuit, [this] { onLogoutButton(); });
    }
    mBtnChangePassword = GMButtonUtils::getInstance()->createWithTitle2(2, text("k9x_profile_pass"));
    if (mBtnChangePassword) {
        mBtnChangePassword->setName("change_password");
        mBtnChangePassword->setPosition(eng::Vec2(182.74f, 187.68f));
        // The password button is made for every login type but shown only for type 0.
        mBtnChangePassword->setVisible(login == 0);
        mPersonalPage->addChild(mBtnChangePassword);
        GMDialogParts::onPress(mBtnChangePassword, [this] { cbOpenChangePasswordDialog(); });
    }
}

eng::Node* GMUserMeInfoUI::getRow(const std::string& titleKey) const
{
    // Rows are named by their translated title, so the key is translated again here. The result is
    // null before the page exists or when no row has that title.
    return mPersonalPage ? mPersonalPage->getChildByName(text(titleKey)) : nullptr;
}

std::string GMUserMeInfoUI::convertMoney(double amount) { return GMProfileText::convertMoney(amount); }

void GMUserMeInfoUI::changeDisplayMoney(double money1, double money2)
{
    // The amounts also go into mInfo, so that a later rebuild of the page does not bring back old
    // balances. Without a gold row its label is null, and only the stored amount changes.
    mInfo.money1 = money1;
    mInfo.money2 = money2;
    if (mMoney1Label) mMoney1Label->setString(convertMoney(money1));
    if (mMoney2Label) mMoney2Label->setString(convertMoney(money2));
}

void GMUserMeInfoUI::setUserInfo(const GMUserInfoData& info)
{
    // The record is stored first because both rebuilds read it. The tabs, missions and histories
    // do not depend on it and stay as they are.
    mInfo = info;
    buildPersonalPage();
    initTab2();
}

void GMUserMeInfoUI::show() { GMLargePanel::show(); }

// ---- missions ----

eng::ui::Widget* GMUserMeInfoUI::createItemEventMissionTab(const std::vector<std::string>& texts, bool header)
{
    return GMColumnRow::create(GMColumnRow::kProfileMissions, texts, header);
}

void GMUserMeInfoUI::initEventMissionTab(eng::Node* page)
{
    // This page node stays at the origin, unlike the personal page, so the list position includes
    // the page offset: 33.81 + 10 and 28.77 + 10.
    mMissionList = addList(page, eng::Size(1223, 457), eng::Vec2(43.81f, 38.77f), true);
    if (eng::ui::Widget* header = createItemEventMissionTab({"Game", "Tên Cước", "Tiền Thưởng", "Trạng Thái"}, true)) {
        header->setPosition(eng::Vec2(43.81f, 38.77f + 457));
        page->addChild(header);
    }
}

void GMUserMeInfoUI::setEventMissionTabData(const std::vector<GMMissionLobbyData>& rows)
{
    // An empty list of rows leaves the earlier ones on screen.
    if (!mMissionList || rows.empty()) return;
    // Data that arrives before the tab was ever opened counts as requested, so opening the tab
    // later does not ask again.
    mMissionsRequested = true;
    mMissionList->removeAllItems();
    for (const GMMissionLobbyData& row : rows) {
        char zoneKey[32], reward[48];
        // The game's name is looked up by a key made from its id: id 5 gives "name_zone_5". A
        // value1 of 3 gives the reward text "3 x Mức cược".
        std::snprintf(zoneKey, sizeof zoneKey, "name_zone_%d", row.id);
        std::snprintf(reward, sizeof reward, "%d x Mức cược", row.value1);
        // A state other than the three known ones has no words: its row shows the column empty.
        const char* status = row.value2 == -1  ? "Chưa hoàn thành"
                             : row.value2 == 0 ? "Chưa nhận tiền"
                             : row.value2 == 1 ? "Đã hoàn thành"
                                               : "";
        if (eng::ui::Widget* item = createItemEventMissionTab({text(zoneKey), row.text, reward, status}, false))
            mMissionList->pushBackCustomItem(item);
    }
}

// ---- avatar ----

void GMUserMeInfoUI::initTab2()
{
    mAvatarLayer->removeAllChildren();
    // The vector holds plain pointers to buttons inside the children just removed, so both are
    // emptied together.
    mAvatarButtons.clear();
    GMButtonFrame* back = GMButtonFrame::create(kKeyRes, "res_button_back.png");
    if (back) {
        back->setPosition(eng::Vec2(76.35f, 620.85f));
        mAvatarLayer->addChild(back);
        GMDialogParts::onPress(back, [this] { cbCloseTab2(); });
    }
    eng::ui::ListView* list = addList(mAvatarLayer, eng::Size(1223, 400), eng::Vec2(43.81f, 130), false);
    // Each column holds two avatars, an odd number above and the next even one below: i = 3 puts
    // avatar 3 at y 280 and avatar 4 at y 120.
    for (int i = 1; i <= kAvatarCount; i += 2) {
        eng::ui::Layout* column = eng::ui::Layout::create();
        column->setContentSize(eng::Size(244, 400));
        for (int k = 0; k < 2; ++k) {
            GMButtonFrame* button = GMButtonFrame::create(kKeySelectGame, "bg_avatar_header.png");
            if (!button) continue;
            button->setEnableSound(false);
            button->setPosition(eng::Vec2(122, 200 + (k == 0 ? 80 : -80)));
            if (GMAvartarCircles* avatar = GMAvartarCircles::create()) {
                const eng::Size side = button->getContentSize();
                avatar->setPosition(side.width / 2, side.height / 2);
                button->addChild(avatar);
                avatar->setAvartarByServerIndex(std::to_string(i + k));
            }
            eng::Sprite* mark = GMDialogParts::sprite(kKeyPhom, "phom_chuban.png");
            mark->setTag(kTagAvatarMark);
            mark->setPosition(67, 137.69f);
            mark->setVisible(false);
            button->addChild(mark);
            // Taken before the push, so it is this button's own place in mAvatarButtons. Avatar
            // numbers start at 1, so index 0 is avatar 1.
            const int index = static_cast<int>(mAvatarButtons.size());
            GMDialogParts::onPress(button, [this, index] { cbSelectedAvartar(index); });
            column->addChild(button);
            mAvatarButtons.push_back(button);
        }
        list->pushBackCustomItem(column);
    }
    if (GMButtonFrameWithLabel* confirm = GMButtonUtils::getInstance()->createConfirm2()) {
        confirm->setName("avatar_confirm");
        confirm->setPosition(eng::Vec2(getContentSize().width / 2, 76.53f));
        mAvatarLayer->addChild(confirm);
        GMDialogParts::onPress(confirm, [this] { callBackYesAvatar(); });
    }
    // The own avatar is marked when it is a built-in one; a social picture or the default is not.
    const std::string& own = mInfo.avatar;
    // With at most two characters, all of them digits, std::stoi can neither throw nor overflow.
    // "12" marks index 11, while "0" passes this test and is stopped by the range check below.
    if (own.find("fb") == std::string::npos && !own.empty() && own.size() <= 2 &&
        own.find_first_not_of("0123456789") == std::string::npos) {
        const int number = std::stoi(own);
        if (number >= 1 && number <= static_cast<int>(mAvatarButtons.size())) cbSelectedAvartar(number - 1);
    }
}

void GMUserMeInfoUI::cbOpenTab2()
{
    // The check is repeated here so that it holds however the method is called, not just through
    // the disabled button.
    if (GMCommon::getInstance()->mMe.mLoginType == 2) return;
    showTabs(mAvatarLayer, false);
}

void GMUserMeInfoUI::cbCloseTab2() { showTabs(mAvatarLayer, true); }

void GMUserMeInfoUI::showTabs(eng::Node* layer, bool tabs)
{
    // The tabs and the given layer get opposite states, so one of the two is visible afterwards.
    // Other layers are not touched.
    mTabPages->setVisible(tabs);
    layer->setVisible(!tabs);
}

void GMUserMeInfoUI::cbSelectedAvartar(int index)
{
    // The visible mark is itself the selection; no index is stored, and getIDAvartarSelected reads
    // it back from the marks. An index outside the list clears them all.
    for (size_t i = 0; i < mAvatarButtons.size(); ++i)
        if (eng::Node* mark = mAvatarButtons[i]->getChildByTag(kTagAvatarMark))
            mark->setVisible(static_cast<int>(i) == index);
}

int GMUserMeInfoUI::getIDAvartarSelected() const
{
    for (size_t i = 0; i < mAvatarButtons.size(); ++i) {
        eng::Node* mark = mAvatarButtons[i]->getChildByTag(kTagAvatarMark);
        if (mark && mark->isVisible()) return static_cast<int>(i);
    }
    // The number of buttons, one past the last index, means that none is marked.
    return static_cast<int>(mAvatarButtons.size());
}

std::string GMUserMeInfoUI::getAvartarSelected() const
{
    const int index = getIDAvartarSelected();
    // Turns the index back into an avatar number, so index 0 gives "1". No selection gives an
    // empty string.
    return index < static_cast<int>(mAvatarButtons.size()) ? std::to_string(index + 1) : std::string();
}

void GMUserMeInfoUI::callBackYesAvatar()
{
    cbCloseTab2();
    std::string chosen = getAvartarSelected();
    if (chosen.empty()) {
        if (mAvatar) mAvatar->resetAvartar();
        // With nothing marked, "0" stands for the default picture, both in the request and in the
        // stored records.
        chosen = "0";
    } else if (mAvatar) {
        mAvatar->setAvartarByServerIndex(chosen);
    }
    // The new avatar is shown and stored at once, without waiting for an answer. mMe is written
    // before the notification, so that whoever reacts to it can read the new value there.
    GMSendData::getInstance()->changeAvartar(chosen);
    mInfo.avatar = chosen;
    GMCommon::getInstance()->mMe.mAvatar = chosen;
    GMCommon::getInstance()->notificationUpdateAvartar();
}

// ---- actions ----

void GMUserMeInfoUI::cbOpenChangePasswordDialog()
{
    // The dialog becomes a child of the scene, not of the panel, so without a scene there is
    // nowhere to show it. It is added first and opened afterwards.
    if (!mScene) return;
    if (GMUserChangePassDialog* dialog = GMUserChangePassDialog::create(mScene)) {
        mScene->addChild(dialog, kZoderShadowExtend + 2);
        dialog->open();
    }
}

void GMUserMeInfoUI::cbUpdateAccount()
{
    if (!mScene) return;
    if (GMUserUpdateInfo* dialog = GMUserUpdateInfo::create(mScene)) {
        mScene->addChild(dialog, kZoderShadowExtend + 3);
        dialog->open();
    }
}

void GMUserMeInfoUI::onLogoutButton()
{
    // The mini games are cleared and unsubscribed before the two disconnects below, while their
    // connection can still carry it. If no login screen can be made, the scene stays, but the
    // disconnects and the social logout still run.
    MiniGameManager::getInstance()->ClearAllMiniWithUnsubscribe();
    if (GMBaseScene* login = GMRegistry::getInstance()->createScreen(GMRegistry::Screen::Login))
        GMCommon::replaceScene(mScene, login);
    SFSConnection::getInstance()->disconnectToServer();
    SFSConnectionMiniGame::getInstance()->disconnectToServer();
    GMSDKFacebook::getInstance()->logout();
}

void GMUserMeInfoUI::forceCloseWithCallBack()
{
    // Closing goes back one step at a time: an open layer only returns to the tabs, and the next
    // call closes the panel. A layer that does not exist is passed over.
    for (eng::Node* layer : {mAvatarLayer, mSecurityLayer, mActivationLayer}) {
        if (layer && layer->isVisible()) {
            showTabs(layer, true);
            return;
        }
    }
    GMLargePanel::forceCloseWithCallBack();
}

// ---- replies ----

void GMUserMeInfoUI::onGMEventThongTinCaNhan(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        if (mScene) mScene->showGMToast(text("k9x_update_info_ser_fail"));
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    // Each read moves on to the next field, so these lines must keep the order of the reply. A
    // refused reply has returned above and leaves mMe as it was.
    me.mFullName = data.readUTF();
    me.mEmail = data.readUTF();
    me.mBirthday = data.readUTF();
    me.mIdentityCard = data.readUTF();
    if (mScene) mScene->showGMToast(text("k9x_update_info_ser_ok"));
}

void GMUserMeInfoUI::onGMEventLichSuTien(const GMJsonMessage& message)
{
    // The reply names its own kind, so it reaches the right list even when another tab is open by
    // then or replies arrive in a different order than they were asked for.
    GMUserInfo_HisTab::fillFromReply(message, mHistories);
}
