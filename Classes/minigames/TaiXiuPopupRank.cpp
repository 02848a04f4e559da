#include "Classes/minigames/TaiXiuPopupRank.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRowCap.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"

#include <algorithm>

TaiXiuPopupRank* TaiXiuPopupRank::make()
{
    auto* popup = new TaiXiuPopupRank();
    popup->autorelease();
    return popup;
}

void TaiXiuPopupRank::loadFinish() { buildFrame(rankingLayout(), {"Hạng", "Tài Khoản", "Tiền Thắng"}); }

void TaiXiuPopupRank::setDatas(bool money1, const std::vector<std::string>& rows)
{
    eng::ui::ListView* list = listOf(money1);
    if (!list) return;
    list->removeAllItems();
    int rank = 0;
    for (const std::string& row : rows) {
        const std::vector<std::string> fields = GMJsonMessageData::split(row, SEPERATOR_ELEMENT[0]);
        if (fields.size() != 2) break;
        list->pushBackCustomItem(createItem(++rank, fields[0], GMCommon::strTodouble(fields[1])));
    }
}

eng::ui::Widget* TaiXiuPopupRank::createItem(int rank, const std::string& name, double amount)
{
    GMImageViewFrame* item = rowFrame(layout().list.width, 60);
    float height = 90;
    eng::Node* first = nullptr;
    if (rank >= 1 && rank <= 3) {
        eng::Sprite* medal = GMDialogParts::sprite(kKeyLobby, "popup_xephang_" + std::to_string(rank) + ".png");
        medal->setScale(0.9f);
        medal->setPosition(eng::Vec2(columnLeft(0) + columnWidth(0) / 2, 0));
        medal->setTag(1);
        item->addChild(medal, 1);
        height = std::max(height, medal->getContentSize().height * 0.9f);
        first = medal;
    } else {
        first = cellLabel(item, 0, std::to_string(rank), kFontSystem3Bold, 22, eng::Color4B(201, 203, 244, 255), 0);
    }
    eng::Label* who = cellLabel(item, 1, GMCommon::cutString(name, kNameBytes), kFontSystem3Bold, 20, eng::Color4B::WHITE, 0);
    eng::Label* won = cellLabel(item, 2, GMCommon::addDot(amount), kFontSystem3Bold, 22, eng::Color4B(255, 223, 5, 255), 0);
    for (eng::Label* text : {dynamic_cast<eng::Label*>(first), who, won})
        if (text) height = std::max(height, text->getContentSize().height + 20);
    item->setContentSize(eng::Size(layout().list.width, height));
    centreRow(item);
    if (first) first->setPositionY(height / 2);
    return item;
}

bool TaiXiuPopupRank::readReply(const std::string& payload, bool& money1, std::vector<std::string>& rows)
{
    const std::vector<std::string> parts = GMJsonMessageData::split(payload, SEPERATOR_DIFF_ARRAY[0]);
    if (parts.size() != 2) return false;
    money1 = GMCommon::strToBool(parts[0]);
    rows.clear();
    GMRowCap::read(parts[1], "TaiXiuPopupRank", [&](std::string_view record) {
        rows.emplace_back(record);
        return true;
    });
    return true;
}

void TaiXiuPopupRank::deliverReply(const BaseMiniGame* window, const std::string& name, const GMJsonMessage& message)
{
    bool money1 = true;
    std::vector<std::string> rows;
    if (!message.getSuccess() || !readReply(message.readDataReceiver(), money1, rows)) return;
    if (auto* popup = dynamic_cast<TaiXiuPopupRank*>(window->findPopup(name))) popup->setDatas(money1, rows);
}
