/*
 * Builds the game-selection screen from the server's zone table, starts the chosen game and
 * handles the replies this screen shows. init refuses to work without VecIDZone; onEnter then
 * creates the tiles, news bar, buttons and panels once. A tile hands a row of kListZone to
 * callbackGoGame, which either opens a mini game in the launcher or prepares the next scene and
 * connects, leaving the scene change to the login call-back. The zone table, banner addresses and
 * once-only flags are static, so they outlast a single screen. The static lookups at the end
 * resolve a zone id through the same kListZone rows.
 */
#include "Classes/screens/GMSelectGame.h"

#include "Classes/account/GMActivationSms.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMClippingText.h"
#include "Classes/core/GMClippingTextData.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/core/GMEngine.h"
#include "Classes/screens/BannerImageView.h"
#include "Classes/screens/GMGroup2Game.h"
#include "Classes/screens/GMHeaderBarLayer.h"
#include "Classes/screens/GMSelectGamePanel.h"
#include "Classes/screens/GMHukVang.h"
#include "Classes/screens/GMLobbyScene.h"
#include "Classes/screens/GMMenuMiniLayer.h"
#include "Classes/screens/GMMiniDataMapping.h"
#include "Classes/tables/GMBaseGameScene.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialog.h"
#include "Classes/ui/GMDialogDailyBonus.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMDialogSystem.h"
#include "Classes/ui/GMDialogWaitLogin.h"
#include "Classes/ui/GMDialogWaitReconnect.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

std::vector<GMSerVerLoginHttp> GMSelectGame::VecIDZone;
std::string GMSelectGame::urlBanner1, GMSelectGame::urlBanner2, GMSelectGame::urlBanner3;
std::string GMSelectGame::likBanner1, GMSelectGame::likBanner2, GMSelectGame::likBanner3;
bool GMSelectGame::sFirstEntry = true;

namespace {
// Stands in the address field of a zone that opens in the mini-game launcher instead of through a
// game-server connection.
constexpr char kMiniGameMarker[] = "#minigame#";
}

GMSelectGame* GMSelectGame::create()
{
    auto* scene = new GMSelectGame();
    return eng::autoreleaseIfInitialized(scene, scene->init());
}

// Only the builders are stored here. No scene is created yet, so this can run before the zone
// table is filled, which create needs for game selection.
void GMSelectGame::registerInRegistry()
{
    GMRegistry* registry = GMRegistry::getInstance();
    registry->setScreenFactory(GMRegistry::Screen::GameSelection,
                               [] { return static_cast<GMBaseScene*>(GMSelectGame::create()); });
    registry->setScreenFactory(GMRegistry::Screen::Lobby,
                               [] { return static_cast<GMBaseScene*>(GMLobbyScene::create()); });
}

bool GMSelectGame::init()
{
    // The tiles of onEnter come from VecIDZone alone, so an empty table makes the screen fail here
    // instead of appearing without games.
    if (!GMBaseScene::init() || VecIDZone.empty()) return false;
    GMCommon::getInstance()->mMe.mLockedMoney = 0;
    const eng::Size& visible = getVisibleSize();
    if (eng::Sprite* background = eng::Sprite::create("loading/selectgame_bg.png")) {
        background->setPosition(visible.width / 2, visible.height / 2);
        addChild(background);
    }
    addMiniGame(GMSupport::getInstance()->IsEnalbeDThuong() ? eng::Vec2(259.39f, 690.05f) : eng::Vec2(237.7f, 694.05f));
    return true;
}

// The interface is built on entry, not in init. The base part runs on every entry, while
// mGamesList doubles as the marker that the rest has been built.
void GMSelectGame::onEnter()
{
    GMBaseScene::onEnter();
    if (mGamesList) return;  // a second entry keeps what the first built
    GMCommon* common = GMCommon::getInstance();
    bool exchange = common->getEnableChangeRevedoz();
    bool reward = GMSupport::getInstance()->IsEnalbeDThuong();
    const eng::Size& visible = getVisibleSize();

    mHeaderBar = GMHeaderBarLayer::create(this);
    if (mHeaderBar) {
        addChild(mHeaderBar, 11);
        mHeaderBar->setCallBackQuit([this] { onBackButtonKey(); });
        mHeaderBar->initUISelectGame();
        if (GMMenuMiniLayer* launcher = getGMMenuMiniLayer()) {
            eng::RefPtr<GMHeaderBarLayer> bar(mHeaderBar);  // the launcher may outlive this screen
            launcher->setCallbackOpenMini([bar] { bar->closeBottomUI2(); });
        }
    }

    eng::Node* content = eng::Node::create();
    content->setPosition(visible.width / 2, visible.height / 2);
    GMCommon::autoScaleNode(content);
    addChild(content, 10);
    mGamesList = eng::ui::ListView::create();
    mGamesList->setName("sg_games");
    mGamesList->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
    mGamesList->setBounceEnabled(true);
    // Coordinates are relative to the centred content node. With exchange the list spans -357 to
    // 667 (1024 wide) and leaves the left strip to the banners; without it the list takes -667 to
    // 667, the full 1334.
    mGamesList->setPosition(exchange ? eng::Vec2(-357, -275) : eng::Vec2(-667, -275));
    mGamesList->setContentSize(exchange ? eng::Size(1024, 510) : eng::Size(1334, 510));
    content->addChild(mGamesList);
    mSlotList = eng::ui::ListView::create();
    mSlotList->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
    mSlotList->setBounceEnabled(true);
    mSlotList->setPosition(eng::Vec2(-357, -275));
    mSlotList->setContentSize(eng::Size(1024, 510));
    mSlotList->setVisible(false);
    content->addChild(mSlotList);
    if (exchange) buildBanners(content);

    const size_t n = VecIDZone.size();
    // Zones fill the tiles in pairs. Five zones give the pairs (0,1), (2,3) and (4,-1), so an odd
    // last zone gets a tile with an empty second half. A zone id that kListZone does not know also
    // becomes -1.
    for (size_t i = 0; 2 * i < n; ++i) {
        int first = getIndexOfZone(VecIDZone[2 * i].idGame);
        int second = 2 * i + 1 < n ? getIndexOfZone(VecIDZone[2 * i + 1].idGame) : -1;
        add2Game(first, second);
    }

    const GM_ME_Data& me = common->mMe;
    // The length is counted in bytes: a name of five plain letters brings up the name panel, one
    // of six does not.
    if (me.mDisplayName.size() <= 5) keptPanel(mDisplayName, kPanelDisplayName, kZoderShadowExtend + 3, false);
    if (!me.mActivated && exchange && common->mExchangeNeedsActivation && !dialogKHoatShow) showDialogWarningKHoat();

    mNews = GMClippingText::create();
    if (mNews) {
        mNews->initWithSpriteBG(GMDialogParts::sprite(kKeySelectGame, exchange ? "sg_thongbao4.png" : "sg_thongbao3.png"));
        mNews->setPosition(667, 56.65f);
        GMCommon::autoScaleNode(mNews);
        if (exchange) mNews->setPositionX(714);
        addChild(mNews, 99);
        // With no stored news, one item made of four local strings keeps the bar running until
        // onGMEventClippingText restarts it with real entries.
        if (GMClippingText::mVecData.empty()) {
            GMClippingTextData item;
            item.mText1 = common->getStringforKey("sys_messnew1");
            item.mText2 = common->getStringforKey("sys_messnew2");
            item.mText3 = common->getStringforKey("sys_messnew3");
            item.mText4 = common->getStringforKey("sys_messnew4");
            mNews->runWithData({item});
        } else {
            mNews->runWithData(GMClippingText::mVecData);
        }
    }
    // onGMEventAllJackPost drops zones that are not in mBadges, so the request goes out after the
    // tiles, which are handed that map, have been made.
    if (reward) GMSendData::getInstance()->getAllHukVangs();
    // The buttons must come before the panels, because buildPanels reads mMailBadge and
    // mGiftBadge, which are set here.
    buildButtons();
    buildPanels();
    addSignalPing(eng::Vec2(150.03f, 694.05f));
    chooseMoneyTypeOnFirstEntry();
    if (exchange) {
        // The addresses are static, so a later visit reuses them without a request. If even one of
        // the three is empty, the whole list is requested and onGMEventListBanner fills the pages.
        if (!urlBanner1.empty() && !urlBanner2.empty() && !urlBanner3.empty()) addBanner();
        else GMSendData::getInstance()->requestListBanner();
    }
}

// Creates the pages with a placeholder picture, since the banner addresses may arrive much later.
// addBanner finds the views through mBanners, whose order must match the page order.
void GMSelectGame::buildBanners(eng::Node* content)
{
    mBannerPages = eng::ui::PageView::create();
    mBannerPages->setName("sg_banners");
    mBannerPages->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
    mBannerPages->setContentSize(eng::Size(280, 500));
    mBannerPages->setPosition(eng::Vec2(-649, -260));
    content->addChild(mBannerPages);
    for (int i = 0; i < kBannerCount; ++i) {
        eng::ui::Layout* page = eng::ui::Layout::create();
        page->setContentSize(eng::Size(280, 500));
        BannerImageView* banner = BannerImageView::create();
        banner->setName("sg_banner_" + std::to_string(i + 1));
        banner->setBannerSize(eng::Size(255, 411));
        banner->loadIconFrame(kKeyGameData, "sg_news_board.png");
        banner->setPosition(eng::Vec2(140, 250));
        page->addChild(banner);
        mBannerPages->addPage(page);
        mBanners.pushBack(banner);
    }
    const float markX[kBannerCount] = {-539, -509, -479};
    // Two sprites share each position: the lower one stays visible as the plain dot, and the upper
    // one is the highlight that updatePageview shows for the current page only.
    for (int i = 0; i < kBannerCount; ++i) {
        eng::Sprite* dot = GMDialogParts::sprite(kKeySelectGame, "sg_chon02.png");
        dot->setPosition(markX[i], -250);
        content->addChild(dot);
        mPageMarks[i] = GMDialogParts::sprite(kKeySelectGame, "sg_chon01.png");
        mPageMarks[i]->setPosition(markX[i], -250);
        mPageMarks[i]->setVisible(false);
        content->addChild(mPageMarks[i]);
    }
    // Polling notices a page change whether it came from the player's swipe or from the automatic
    // turn.
    schedule([this](float) { updatePageview(); }, 0.3f, kPageTimerKey);
}

void GMSelectGame::updatePageview()
{
    if (!mBannerPages) return;
    // The clamp keeps the index usable for mPageMarks even when the page view reports a position
    // outside the banner range.
    int page = static_cast<int>(std::clamp<long>(mBannerPages->getCurrentPageIndex(), 0, kBannerCount - 1));
    // The turn is scheduled only when the page changes; doing it on each poll would restart the
    // wait every 0.3 seconds and the page would never advance.
    if (page != mLastPage) {
        mLastPage = page;
        // Drops the turn still pending from the previous page, so a page reached by hand also gets
        // its full display time.
        mBannerPages->stopAllActions();
        eng::ui::PageView* pages = mBannerPages;
        // The last page wraps to the first: with three banners, page 2 gives (2 + 1) % 3 = 0.
        int next = (page + 1) % kBannerCount;
        mBannerPages->runAction(eng::Sequence::create(eng::DelayTime::create(kBannerPageSeconds),
                                                      eng::CallFunc::create([pages, next] { pages->scrollToPage(next); })));
    }
    for (int i = 0; i < kBannerCount; ++i) mPageMarks[i]->setVisible(i == page);
}

void GMSelectGame::addBanner()
{
    const std::string* urls[kBannerCount] = {&urlBanner1, &urlBanner2, &urlBanner3};
    const std::string* links[kBannerCount] = {&likBanner1, &likBanner2, &likBanner3};
    // The size test matters when the exchange feature is off: no banner views exist then, and a
    // banner list that still arrives changes nothing on screen.
    for (int i = 0; i < kBannerCount && i < static_cast<int>(mBanners.size()); ++i) {
        mBanners.at(i)->setBannerLik(*links[i]);
        mBanners.at(i)->loadBannerUrl(*urls[i]);
    }
}

void GMSelectGame::buildButtons()
{
    GMCommon* common = GMCommon::getInstance();
    const bool reward = GMSupport::getInstance()->IsEnalbeDThuong();
    // Wraps a button in a holder that carries its position and scale, so the button itself stays
    // at the holder's origin. A null button is passed through, letting callers chain this without
    // a check of their own.
    auto place = [this](GMButtonFrame* made, const char* name, std::function<void()> action, float x, float y) {
        if (!made) return made;
        made->setName(name);
        GMDialogParts::onPress(made, std::move(action));
        eng::Node* holder = eng::Node::create();
        holder->setPosition(x, y);
        GMCommon::autoScaleNode(holder);
        holder->addChild(made);
        addChild(holder, 12);
        return made;
    };
    auto button = [&](const char* key, const char* frame, const char* name, std::function<void()> action, float x,
                      float y) { return place(GMButtonFrame::create(key, frame), name, std::move(action), x, y); };
    // The unread counters of mail and gifts: hidden until their panels count something.
    auto badge = [](GMButtonFrame* on, float x, float y) -> eng::Sprite* {
        if (!on) return nullptr;
        eng::Sprite* mark = GMDialogParts::sprite(kKeySelectGame, "bg_notification2.png");
        mark->setPosition(x, y);
        mark->setVisible(false);
        eng::Label* count = eng::Label::createWithTTF("0", kFontSystem3Medium, 18);
        // buildPanels looks the counter up by this name, so the two strings must stay the same.
        count->setName("sg_badge_count");
        count->setPosition(12, 12);
        mark->addChild(count);
        on->addChild(mark);
        return mark;
    };

    button(kKeySelectGame, "sg_button_setting.png", "sg_setting", [this] { onSetting(); }, 1274.61f, 694.05f);
    GMButtonFrame* mail = button(kKeySelectGame, "sg_button_email.png", "sg_mail",
                                 [this] { openPanel(mMail, kPanelMail); }, 1192.95f, 694.05f);
    mMailBadge = badge(mail, 48.95f, 41.34f);
    button(kKeyRes, "res_button_back.png", "sg_back", [this] { onBackButtonKey(); }, 52.06f, 694.05f);
    // The reward row exists on every screen and shows only with the reward feature.
    std::vector<GMButtonFrame*> rewardRow;
    GMButtonFrame* gift = button(kKeyGameData, "data_button_gif.png", "sg_gift", [this] { openPanel(mGift, kPanelGift); },
                                 59.49f, 58.12f);
    mGiftBadge = badge(gift, 56.95f, 53.34f);
    rewardRow.push_back(gift);
    rewardRow.push_back(button(kKeyGameData, "data_button_dl.png", "sg_cashout",
                               [this] { if (mHeaderBar) mHeaderBar->cbOpenRevedozDialogWithDly(); }, 153.35f, 58.12f));
    rewardRow.push_back(button(kKeyGameData, "data_button_ketsat.png", "sg_safebox",
                               [this] { openPanel(mSafeBox, kPanelSafeBox, true); }, 247.21f, 58.12f));
    // Device::openURL opens nothing but http and https links: the value comes from the server.
    rewardRow.push_back(button(kKeyGameData, "data_button_fb.png", "sg_fanpage",
                               [common] { eng::Device::openURL(common->mFanPageLink); }, 1179.45f, 58.12f));
    rewardRow.push_back(button(kKeyGameData, "data_button_cal.png", "sg_hotline",
                               [common] { GMEngine::getInstance()->openNum(common->mHotline); }, 1273.34f, 58.12f));
    // The holder is hidden, not the button, because place made the holder the button's parent. The
    // check skips buttons that could not be created.
    for (GMButtonFrame* made : rewardRow)
        if (made) made->getParent()->setVisible(reward);
    // The missions and help buttons below belong only to the layout without exchange.
    if (common->getEnableChangeRevedoz()) return;
    auto titled = [&](const char* frame, const char* textKey, const char* name, std::function<void()> action, float x,
                      float y) {
        GMButtonFrame* made = GMButtonFrame::createTransparent();
        // A transparent button has no picture to take its size from, so the automatic size is
        // turned off and 200 by 100 becomes the touch area. The icon sits at its centre and the
        // title on its lower edge.
        made->ignoreContentAdaptWithSize(false);
        made->setContentSize(eng::Size(200, 100));
        eng::Sprite* icon = GMDialogParts::sprite(kKeySelectGame, frame);
        icon->setPosition(100, 50);
        made->addChild(icon);
        eng::Label* title = eng::Label::createWithTTF(common->getStringforKey(textKey), kFontSystem3Bold, 24);
        title->setTextColor(eng::Color4B(kColorTextPopupTitle.r, kColorTextPopupTitle.g, kColorTextPopupTitle.b,
                                         kColorTextPopupTitle.a));
        title->setPosition(100, 0);
        made->addChild(title);
        place(made, name, std::move(action), x, y);
    };
    titled("sg_button_nhiemvu.png", "popup_info_tab2", "sg_missions",
           [this] { if (mHeaderBar) mHeaderBar->cbOpenNhiemVuDialog(); }, 1235.45f, 68.12f);
    titled("sg_button_huongdan.png", "button_huongdan_title", "sg_help",
           [this] { if (mHeaderBar) mHeaderBar->cbOpenHelpDialog(); }, 104.35f, 68.12f);
}

// Mail and gift are created now, hidden, because their unread counters must work before the player
// opens them. The safe box is left to its first openPanel call.
void GMSelectGame::buildPanels()
{
    // Each gets its button's badge counter, which it keeps up to date.
    auto counter = [](eng::Sprite* badge) {
        GMRegistry::BadgeLabels labels;
        // A missing badge or label leaves the list empty, so the panel never receives a null
        // label.
        if (auto* count = badge ? dynamic_cast<eng::Label*>(badge->getChildByName("sg_badge_count")) : nullptr)
            labels.pushBack(count);
        return labels;
    };
    if (eng::Node* mail = keptPanel(mMail, kPanelMail, kZoderShadowExtend + 1, false, counter(mMailBadge))) {
        mail->setPosition(667, 360);
        mail->setVisible(false);
    }
    if (eng::Node* gift = keptPanel(mGift, kPanelGift, kZoderShadowExtend + 1, false, counter(mGiftBadge)))
        gift->setVisible(false);
}

// The caller's slot holds the panel between openings. Only the safe box asks for a refresh, which
// runs before show so that the panel does not appear first with its earlier contents.
void GMSelectGame::openPanel(eng::RefPtr<eng::Node>& slot, const char* name, bool refresh)
{
    eng::Node* panel = keptPanel(slot, name, kZoderShadowExtend + 1, true);
    if (!panel) return;
    // A panel of the shared type has its own show; any other node is simply made visible.
    if (auto* p = dynamic_cast<GMSelectGamePanel*>(panel)) {
        if (refresh) p->refreshView();
        p->show();
    } else {
        panel->setVisible(true);
    }
}

void GMSelectGame::showDialogWarningKHoat()
{
    GMCommon* common = GMCommon::getInstance();
    const std::string message = common->getRevedozForKey("desc_warning_khoat2");
    // Without a usable template the result is empty: the dialog then shows the plain message and
    // its confirm button gets no sending action.
    const std::optional<GMActivationSms> sms = GMActivationSms::fromTemplate(common->mSmsActivation, common->mMe.mUserID);
    GMDialogSystem* dialog = GMDialogSystem::create(this, sms ? sms->promptText(message) : message);
    // Returning before the flag is set lets the next entry try again when no dialog could be made.
    if (!dialog) return;
    // Once per login: the login screen clears the flag again.
    dialogKHoatShow = true;
    dialog->setName("sg_khoat_dialog");
    dialog->setEnableConfirm(true);
    if (sms) {
        // Copied into the call-back because sms is a local that is gone by the time the player
        // confirms.
        const GMActivationSms sending = *sms;
        dialog->setcbConfirm([sending] { GMEngine::getInstance()->sendSKS(sending.number, sending.text); });
    }
    addChild(dialog, kZoderShadowExtend + 2);
}

void GMSelectGame::chooseMoneyTypeOnFirstEntry()
{
    if (!sFirstEntry || !GMSupport::getInstance()->IsEnalbeDThuong()) return;
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    bool boomInPlay = me.mMoneyType != 0;
    // Switches away from a type the player can hardly play with. With mMoneyType non-zero, mMoney1
    // at 50 and mMoney2 at 500 switch, but 50 and 50 stay. With mMoneyType zero, mMoney1 of 100 is
    // enough to switch, whatever mMoney2 holds.
    bool switchIt = boomInPlay ? (me.mMoney1 < 100 && me.mMoney2 >= 100) : me.mMoney1 >= 100;
    if (!switchIt) return;
    GMSendData::getInstance()->changeMoneyType();
    // Cleared only after a switch was requested, so an entry that needed none leaves the check
    // active for the next one.
    sFirstEntry = false;
}

void GMSelectGame::add2Game(int first, int second)
{
    GMGroup2Game* tile = GMGroup2Game::create();
    if (!tile || !mGamesList) return;
    // Both numbers are rows of kListZone, not zone ids, with -1 for a half without a game. The
    // tile also receives mBadges, the map through which jackpot replies find their badge.
    tile->initWith2Game(mBadges, first, second);
    tile->setCallbackGoGame([this](int row) { callbackGoGame(row); });
    mGamesList->pushBackCustomItem(tile);
}

void GMSelectGame::add2Slot(int first, int second)
{
    GMGroup2Game* tile = GMGroup2Game::create();
    if (!tile || !mSlotList) return;
    tile->initWith2Slot(first, second);
    mSlotList->pushBackCustomItem(tile);
}

// Resolves the row to a server address, then takes one of three ways: a mini game in the launcher,
// a "coming soon" toast, or a new scene entered after login.
void GMSelectGame::callbackGoGame(int row)
{
    // Rejects the -1 of an empty tile half as well as rows beyond the table.
    if (row < 0 || row >= kSizeZone) return;
    auto* running = dynamic_cast<GMBaseScene*>(eng::Director::getInstance()->getRunningScene());
    const ZoneInfo& zone = kListZone[row];
    std::string address;
    int port = 0;
    // The loop does not stop at a match, so with duplicate entries for a zone the last one counts,
    // whereas getSerVerLoginHttpByZone returns the first.
    for (const GMSerVerLoginHttp& server : VecIDZone) {
        if (server.idGame != zone.id) continue;
        address = server.address;
        port = server.port;
    }
    GMCommon* common = GMCommon::getInstance();
    GMMenuMiniLayer* launcher = getGMMenuMiniLayer();
    if (address == kMiniGameMarker && launcher) {
        const std::array<bool, GMMiniDataMapping::kSwitchCount> on = GMMiniDataMapping::switches();
        // The member pointer lets one lambda apply the same switch test to three different
        // openers; a game switched off only shows the toast.
        auto open = [&](GMMiniDataMapping::Switch which, void (GMMenuMiniLayer::*cb)()) {
            if (on[which]) (launcher->*cb)();
            else showGMToast(common->getStringforKey("game_comingsoon"));
        };
        if (zone.id == 101) open(GMMiniDataMapping::kTaiXiu, &GMMenuMiniLayer::cbTaiXiu);
        else if (zone.id == 102) open(GMMiniDataMapping::kBauCua, &GMMenuMiniLayer::cbBauCua);
        else if (zone.id == 103) open(GMMiniDataMapping::kMiniPoker, &GMMenuMiniLayer::cbMiniPoker);
        // A mini game opens over the current screen, so neither the game connection nor the login
        // call-back is touched.
        return;
    }
    // An empty or loopback address marks a game that cannot be entered yet. Clearing the call-back
    // keeps a later login from entering a game chosen earlier.
    if (address.empty() || address.find("127.0.0.1") != std::string::npos) {
        if (!running) return;
        running->showGMToast(common->getStringforKey("game_comingsoon"));
        setCallBackLoginSuccess(nullptr);
        return;
    }
    // The scene is built before any connection work, so a zone that yields no scene leaves the
    // current connection and call-back as they were.
    GMBaseScene* next = running ? zone.openScene() : nullptr;
    if (!next) return;
    // The call-back owns the new screen: replacing the call-back or a failed connection frees it.
    // The screen it leaves is the one running when the login succeeds (this screen, which owns the
    // call-back; holding it here would keep it alive through itself).
    eng::RefPtr<GMBaseScene> held(next);
    int zoneId = zone.id;
    setCallBackLoginSuccess([held, zoneId] {
        // The zone is stored before the scene changes because lookups such as GetkLockCurrentZone
        // read it. The request to enter follows the change, so that its reply is meant for the new
        // screen.
        GMCommon::getInstance()->mMe.mZoneID = zoneId;
        auto* from = dynamic_cast<GMBaseScene*>(eng::Director::getInstance()->getRunningScene());
        GMCommon::replaceScene(from, held.get());
        GMSendData::getInstance()->enterZone(zoneId, 0);
    });
    SFSConnection* connection = SFSConnection::getInstance();
    // On the same host and port an open connection is reused and the call-back runs at once, with
    // no new login and no wait dialog. If that connection is down, it is only opened again.
    if (address == common->mServerGameHost && port == common->mServerGamePort) {
        if (connection->isConnected()) {
            // Run a copy: replacing the scene may drop this screen and with it its call-back.
            std::function<void()> go = getCallBackLoginSuccess();
            go();
            return;
        }
        connection->connectToServer(address, port);
    } else {
        // A different server needs the old connection closed first. The new host and port are then
        // remembered, so the next choice can tell whether the connection can be reused.
        connection->disconnectToServer();
        connection->connectToServer(address, port);
        common->mServerGameHost = address;
        common->mServerGamePort = port;
    }
    // Reached only when a connection was started; the scene change now waits for the login
    // call-back.
    if (GMDialogWaitLogin* wait = getDialogWaitLogin()) wait->Show();
}

// Asks before logging out. A dialog already open or a visible reconnect wait blocks the question,
// so repeated presses do not stack dialogs.
void GMSelectGame::onBackButtonKey()
{
    if (IsDisPlayingDialog()) return;
    if (getDialogWaitReconnect() && getDialogWaitReconnect()->isVisible()) return;
    GMCommon* common = GMCommon::getInstance();
    GMDialog* dialog = GMDialog::create(this);
    if (!dialog) return;
    dialog->setName("sg_logout_dialog");
    dialog->setGMTitle(common->getStringforKey("pop_txt_logout"));
    dialog->setGMContent(common->getStringforKey("logout_content1") + "\"" + common->mMe.mDisplayName + "\"" +
                         common->getStringforKey("logout_content2"));
    dialog->setGMConfirm(common->getStringforKey("ok"));
    dialog->setEnableCloseButton(true);
    dialog->setCallBackOnConfirm([this] {
        // Unsubscribing comes first because it needs the mini-game connection still open; both
        // connections are closed last, after the login screen has been requested.
        MiniGameManager::getInstance()->ClearAllMiniWithUnsubscribe();
        GMCommon::replaceScene(this, GMRegistry::getInstance()->createScreen(GMRegistry::Screen::Login));
        SFSConnection::getInstance()->disconnectToServer();
        SFSConnectionMiniGame::getInstance()->disconnectToServer();
    });
    dialog->setPosition(getVisibleSize().width / 2, getVisibleSize().height / 2);
    addChild(dialog, kZoderShadow + 1);
    dialog->show();
}

void GMSelectGame::registerGMEvent()
{
    // The base class registers its own commands here. onGMEventClippingText extends a base handler
    // and therefore gets no entry below.
    GMBaseScene::registerGMEvent();
    addGMEvent(CMD_ADVERTISEMENT, [this](GMJsonMessage m) { onGMEventAdvertiment(m); });
    addGMEvent(CMD_ALL_JACKPOTS, [this](GMJsonMessage m) { onGMEventAllJackPost(m); });
    addGMEvent(CMD_DAILY_BONUS, [this](GMJsonMessage m) { onGMEventDAILY_BONUS(m); });
    addGMEvent(CMD_DAILY_BONUS_CLAIM, [this](GMJsonMessage m) { onGMEventDAILY_ADD_MONEY(m); });
    addGMEvent(CMD_BANNER_LIST, [this](GMJsonMessage m) { onGMEventListBanner(m); });
}

void GMSelectGame::onGMEventAdvertiment(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    std::vector<std::string> parts = GMJsonMessageData::split(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
    if (parts.empty()) return;
    GMJsonMessageData first(parts[0]);
    // Fields are read in sequence, so the unused number has to be consumed before the text can be
    // reached.
    first.readInt();
    std::string text = first.readUTF();
    if (!text.empty()) eng::log("advertiment :: %s", text.c_str());
}

void GMSelectGame::onGMEventAllJackPost(const GMJsonMessage& message)
{
    GMCommon* common = GMCommon::getInstance();
    // Cleared even before the success test: after a failed reply, or for a zone the reply leaves
    // out, no jackpot stays marked as running.
    for (auto& entry : common->mZoneJackpot) entry.second = false;
    if (!message.getSuccess()) return;
    for (const std::string& record : GMJsonMessageData::split(message.readDataReceiver(), SEPERATOR_ARRAY[0])) {
        GMJsonMessageData data(record);
        int zone = data.readInt();
        auto it = mBadges.find(zone);
        // Skipping here is harmless to the other records, because each has its own reader.
        if (it == mBadges.end()) continue;
        GMHukVang* badge = it->second;
        // The reads follow the order of the fields in the record, so these lines cannot be
        // rearranged.
        badge->mStartTime = data.readDouble();
        badge->mEndTime = data.readDouble();
        badge->mFirstHour = data.readInt();
        badge->mLastHour = data.readInt();
        badge->mFifthValue = data.readDouble();
        // refreshDisplay shows a counting badge and hides one whose period is over; hiding it
        // again here would keep a running pot hour out of sight until its count ran down.
        if (badge->refreshDisplay()) common->mZoneJackpot[zone] = true;
    }
}

void GMSelectGame::onGMEventDAILY_BONUS(const GMJsonMessage& message)
{
    if (!message.getSuccess() || !GMSupport::getInstance()->IsEnalbeDThuong()) return;
    std::vector<std::string> parts = GMJsonMessageData::split(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
    // The reply needs two parts: the current day first, the list of daily rewards last.
    if (parts.size() < 2) return;
    int day = GMJsonMessageData(parts[0]).readInt();
    std::vector<GMDialogDailyBonus::GMDialogDailyBonusDATA> records;
    for (const std::string& text : GMJsonMessageData::split(parts.back(), SEPERATOR_ARRAY[0])) {
        GMJsonMessageData data(text);
        GMDialogDailyBonus::GMDialogDailyBonusDATA record;
        record.day = data.readInt();
        record.money1 = data.readDouble();
        record.money2 = data.readDouble();
        // Records without a positive day are left out of the dialog.
        if (record.day > 0) records.push_back(record);
    }
    // The dialog is created on the first reply and reused afterwards; later replies only show it
    // again and replace its data.
    if (!mDailyBonus) {
        GMDialogDailyBonus* dialog = GMDialogDailyBonus::create(this);
        if (!dialog) return;
        mDailyBonus = dialog;
        addChild(dialog, kZoderShadowExtend + 1);
        GMHeaderBarLayer* bar = mHeaderBar;  // children of this screen, both
        dialog->setCbDidizi([bar] { if (bar) bar->cbOpenDidiziDialog(); });
    }
    mDailyBonus->show();
    mDailyBonus->setDATA(day, records);
}

void GMSelectGame::onGMEventDAILY_ADD_MONEY(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    data.readInt();
    double boom = data.readDouble();
    double xu = data.readDouble();
    // The amounts are not added to the balance here; the server is asked for the current money, so
    // its figure remains the one that counts.
    GMSendData::getInstance()->requestCurrentMoney();
    showGMToast(dailyBonusToast(boom, xu, GMSupport::getInstance()->IsEnalbeDThuong()));
}

std::string GMSelectGame::dailyBonusToast(double boom, double xu, bool reward)
{
    std::string text = "Bạn nhận được 1 phần quà trị giá ";
    if (xu > 0) text += GMCommon::convertMoney(xu) + " Xu";
    if (boom > 0 && reward) {
        // The joining word appears only between two amounts. With reward on, xu 500 and boom 20
        // name both; boom 20 alone has no joiner; with reward off only the Xu part remains. If
        // neither amount qualifies, just the opening phrase is returned.
        if (xu > 0) text += " và ";
        text += GMCommon::convertMoney(boom) + " Sao";
    }
    return text;
}

void GMSelectGame::onGMEventListBanner(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    // Addresses and links alternate in the reply, so the reading order matters. Being static, the
    // values also serve later visits to this screen.
    urlBanner1 = data.readUTF();
    likBanner1 = data.readUTF();
    urlBanner2 = data.readUTF();
    likBanner2 = data.readUTF();
    urlBanner3 = data.readUTF();
    likBanner3 = data.readUTF();
    addBanner();
}

void GMSelectGame::onGMEventClippingText(const GMJsonMessage& message)
{
    // The base handler runs first; the bar is then restarted from the shared mVecData, unless that
    // list is empty.
    GMBaseScene::onGMEventClippingText(message);
    if (GMSupport::getInstance()->IsEnalbeDThuong() && message.getSuccess() && mNews && !GMClippingText::mVecData.empty())
        mNews->runWithData(GMClippingText::mVecData);
}

void GMSelectGame::onChangeMoneySuccess()
{
    // Jackpots are requested again only for a non-zero money type, the one
    // chooseMoneyTypeOnFirstEntry treats as boom.
    if (GMCommon::getInstance()->mMe.mMoneyType != 0) GMSendData::getInstance()->getAllHukVangs();
}

void GMSelectGame::runServerMess_Slide()
{
    if (GMSupport::getInstance()->IsEnalbeDThuong()) disPlaySystemMessage(GMCommon::getInstance()->getServerMessageSlide());
}

void GMSelectGame::disPlaySystemMessage(const std::string& text)
{
    if (mNews) mNews->runWithText(text);
}
bool GMSelectGame::dialogKHoatShow = false;

// Returns a pointer into the fixed table, so the caller must not free it; an unknown zone gives
// null, which the getters below turn into their default values.
const ZoneInfo* GMSelectGame::findZone(int zone)
{
    int index = getIndexOfZone(zone);
    return index < 0 ? nullptr : &kListZone[index];
}

int GMSelectGame::getIndexOfZone(int zone)
{
    for (int i = 0; i < kSizeZone; ++i)
        if (kListZone[i].id == zone) return i;
    return -1;
}

GMBaseScene* GMSelectGame::GetGameByID(int zone)
{
    const ZoneInfo* row = findZone(zone);
    return row ? row->gameScene() : nullptr;
}

// Answers without building anything, unlike GetGameByID, which creates the scene. Both the table
// row and the registry must confirm the zone.
bool GMSelectGame::HasGameByID(int zone)
{
    const ZoneInfo* row = findZone(zone);
    return row && row->hasTableScene && GMRegistry::getInstance()->hasZoneScene(zone);
}

int GMSelectGame::GetkMinZoneByID(int zone)
{
    const ZoneInfo* row = findZone(zone);
    return row ? row->kMin : 0;
}

int GMSelectGame::GetkMaxZoneByID(int zone)
{
    const ZoneInfo* row = findZone(zone);
    return row ? row->kMax : 0;
}

int GMSelectGame::GetkSizeZoneByID(int zone)
{
    const ZoneInfo* row = findZone(zone);
    return row ? row->kSize : 0;
}

int GMSelectGame::GetkLockCurrentZone()
{
    const ZoneInfo* row = findZone(GMCommon::getInstance()->mMe.mZoneID);
    // An unknown current zone gives 99999 here, not the 0 that the other getters fall back to.
    return row ? row->kLock : 99999;
}

// Returns a copy, so changing it leaves VecIDZone alone. A zone without an entry gives a
// default-constructed one, not an error.
GMSerVerLoginHttp GMSelectGame::getSerVerLoginHttpByZone(int zone)
{
    for (const GMSerVerLoginHttp& server : VecIDZone)
        if (server.idGame == zone) return server;
    return GMSerVerLoginHttp();
}
