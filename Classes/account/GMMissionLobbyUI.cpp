/*
 * Builds a titled dialog with a fixed header line above a scrolling list, and fills that list from
 * mission rows handed in from outside. Showing it sends at most one request. A reply with rows
 * replaces the list's content, keeping just the rows whose id matches the player's current zone.
 * Header and rows go through the same column builder, so they share one layout.
 */
#include "Classes/account/GMMissionLobbyUI.h"

#include "Classes/account/GMColumnRow.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMSendData.h"
#include "engine/ui/ListView.h"

#include <cstdio>

GMMissionLobbyUI* GMMissionLobbyUI::create(GMBaseScene* scene)
{
    auto* panel = new GMMissionLobbyUI();
    return eng::autoreleaseIfInitialized(panel, panel->init(scene));
}

bool GMMissionLobbyUI::init(GMBaseScene* scene)
{
    if (!GMDialogExtend::init(scene)) return false;
    setGMTitle("NHIỆM VỤ");
    setEnableConfirmButton(false);
    autoAligButton();
    if (eng::ui::Widget* header = createItemEventMissionTab({"Game", "Tên Cước", "Tiền Thưởng", "Trạng Thái"}, true)) {
        header->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        header->setPosition(eng::Vec2(570, 505));
        addChild(header);
    }
    mListView = eng::ui::ListView::create();
    mListView->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    mListView->setBounceEnabled(true);
    mListView->setContentSize(eng::Size(1110, 450));
    mListView->setPosition(eng::Vec2(15, 30));
    addChild(mListView);
    if (scene) {
        const eng::Size visible = scene->getVisibleSize();
        setPosition(eng::Vec2(visible.width / 2, visible.height / 2));
    }
    return true;
}

void GMMissionLobbyUI::show()
{
    GMDialogExtend::show();
    // The flag is also set when rows arrive, so data handed over before the first showing spares
    // the request.
    if (mRequested) return;
    mRequested = true;
    GMSendData::getInstance()->requestEventMissionTab();
}

eng::ui::Widget* GMMissionLobbyUI::createItemEventMissionTab(const std::vector<std::string>& texts, bool header)
{
    return GMColumnRow::create(GMColumnRow::kMissionTable, texts, header);
}

std::vector<std::string> GMMissionLobbyUI::rowTexts(const GMMissionLobbyData& row)
{
    // A status outside -1, 0 and 1 leaves the pointer null and the result empty. With id 9, value1
    // 5 and value2 0 the texts are the string stored under "name_zone_9", the row's own text, "5 x
    // Mức cược" and "Chưa nhận tiền".
    const char* status = row.value2 == -1 ? "Chưa hoàn thành"
                         : row.value2 == 0 ? "Chưa nhận tiền"
                         : row.value2 == 1 ? "Đã hoàn thành"
                                           : nullptr;
    if (!status) return {};
    char zoneKey[32], reward[48];
    std::snprintf(zoneKey, sizeof zoneKey, "name_zone_%d", row.id);
    std::snprintf(reward, sizeof reward, "%d x Mức cược", row.value1);
    return {GMCommon::getInstance()->getStringforKey(zoneKey), row.text, reward, status};
}

void GMMissionLobbyUI::setEventMissionTabData(const std::vector<GMMissionLobbyData>& rows)
{
    // An empty reply returns before the clearing below, so rows already listed stay and the
    // request flag keeps its value.
    if (!mListView || rows.empty()) return;
    mRequested = true;
    mListView->removeAllItems();
    const int zone = GMCommon::getInstance()->mMe.mZoneID;
    for (const GMMissionLobbyData& row : rows) {
        if (row.id != zone) continue;
        if (eng::ui::Widget* item = createItemEventMissionTab(rowTexts(row), false)) mListView->pushBackCustomItem(item);
    }
}
