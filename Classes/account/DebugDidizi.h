// The top-up panel: a prepaid phone card ("2017501" types, "2017502" top-up), a prepared SMS
// ("2017503" offers), a gift code ("2017504") or the coin shop's store page, one tab each, the
// tabs shown as the configuration's "veta_data" allows. The header bar and the tables keep one
// per screen. Card types and SMS offers are kept for the whole process; a list is asked for while
// it is empty, once at a time, and a reply replaces it.
#pragma once

#include "Classes/account/DidiziData.h"
#include "Classes/account/GMLargePanel.h"
#include "Classes/screens/GMHeaderBarPanel.h"
#include "Classes/ui/GMMenuSelect.h"
#include "engine/base/Vector.h"
#include "engine/ui/EditBoxDelegate.h"

#include <vector>

class GMButtonFrameWithLabel;
class GMInAppNode;
class GMJsonMessage;
class GMTabUser3Vostral;
namespace eng {
class Label;
namespace ui {
class EditBox;
class ListView;
}  // namespace ui
}  // namespace eng

class DebugDidizi : public GMLargePanel, public GMHeaderBarPanel, public eng::ui::EditBoxDelegate
{
public:
    static constexpr int kTabs = 4;
    // The amounts offered for a card type the server lists without any.
    static constexpr char kDefaultAmounts[] = "50000,100000,200000,500000";
    // A list asked for and not answered within this long may be asked for again.
    static constexpr int64_t kListWaitMillis = 30000;
    static constexpr char kCardButton[] = "didizi_card_submit";
    static constexpr char kGiftButton[] = "didizi_gift_submit";
    static constexpr char kCardTypeButton[] = "didizi_card_type";
    static constexpr char kAmountButton[] = "didizi_card_amount";

    static std::vector<DidiziCardData> _vecDataCards;
    static std::vector<DidiziSKSData> _vecDataSKSs;
    // Both lists gone and nothing waited for (tests; a new process starts so).
    static void clearAllData();

    static DebugDidizi* create(GMBaseScene* scene);
    // Fills the registry's "DebugDidizi" panel slot.
    static void registerInRegistry();
    ~DebugDidizi() override;
    bool init(GMBaseScene* scene) override;
    void onEnter() override;

    // Shown at once, without the pop-in; hidden at once, without a sound.
    void show() override;
    void forceCloseWithCallBack() override;

    void onClickTab(GMTabUser3Vostral* tab);
    void Open(GMTabUser3Vostral* tab);
    void loadDataTab1();
    void loadDataTab2();

    void onCardTypeChosen(const GMMenuSelect::GMMenuSelectData& entry);
    void onCardAmountChosen(const GMMenuSelect::GMMenuSelectData& entry);
    void onCardTopUpSubmit();
    void onGiftCodeSubmit();

    void onGMEventListItem1(const GMJsonMessage& message);
    void onGMEventListItem2(const GMJsonMessage& message);
    void onGMEventSendCardResult(const GMJsonMessage& message);
    void onGMEventSendGifsResult(const GMJsonMessage& message);

    void editBoxReturn(eng::ui::EditBox*) override {}

    // The rows of a card-rate text ("face:credited;..."): face and credited value of each entry
    // that is exactly two whole numbers.
    static std::vector<std::pair<int, int>> cardRates(const std::string& text);

    const eng::Vector<GMTabUser3Vostral*>& getTabs() const { return mTabs; }
    eng::Node* getPage(int index) const { return index >= 0 && index < kTabs ? mPages.at(index) : nullptr; }
    GMMenuSelect* getCardTypeMenu() const { return mCardTypeMenu; }
    GMMenuSelect* getAmountMenu() const { return mAmountMenu; }
    eng::Label* getCardTypeLabel() const { return mCardTypeLabel; }
    eng::Label* getAmountLabel() const { return mAmountLabel; }
    eng::ui::EditBox* getCodeBox() const { return mCodeBox; }
    eng::ui::EditBox* getSerialBox() const { return mSerialBox; }
    eng::ui::EditBox* getGiftBox() const { return mGiftBox; }
    eng::ui::ListView* getRateList() const { return mRateList; }
    eng::ui::ListView* getSmsList() const { return mSmsList; }
    GMInAppNode* getStorePage() const { return mStore; }

private:
    DebugDidizi() = default;

    void initTAb1(eng::Node* page);
    void initTAb2(eng::Node* page);
    void initTAb3(eng::Node* page);
    void initTAb4(eng::Node* page);
    // A drop-down: the button on the input picture at row `y`, its label (returned in `label`),
    // and its menu above the page's other parts.
    GMMenuSelect* addDropDown(eng::Node* page, float y, int rows, const char* name, eng::Label*& label);
    void addRateTable(eng::Node* page);
    // The card and gift replies share their form: credited amount, then both balances.
    void onCreditReply(const GMJsonMessage& message, const std::vector<eng::ui::EditBox*>& boxes);
    void toast(const std::string& text);

    eng::Vector<GMTabUser3Vostral*> mTabs;
    eng::Vector<eng::Node*> mPages;
    bool mCardPageFilled = false;
    bool mSmsPageFilled = false;
    GMMenuSelect* mCardTypeMenu = nullptr;
    GMMenuSelect* mAmountMenu = nullptr;
    eng::Label* mCardTypeLabel = nullptr;
    eng::Label* mAmountLabel = nullptr;
    eng::ui::EditBox* mCodeBox = nullptr;
    eng::ui::EditBox* mSerialBox = nullptr;
    eng::ui::EditBox* mGiftBox = nullptr;
    eng::ui::ListView* mRateList = nullptr;
    eng::ui::ListView* mSmsList = nullptr;
    GMInAppNode* mStore = nullptr;
};
