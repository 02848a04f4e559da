// The login-reward panel of game selection: five day cards, a bar towards three later milestone
// days with their rewards, today's reward in large type, the claim button (request "101") and a
// button that opens the top-up panel.
#pragma once

#include "Classes/ui/GMDialogExtend.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <array>
#include <functional>
#include <vector>

class GMDialogDailyBonus : public GMDialogExtend
{
public:
    struct GMDialogDailyBonusDATA
    {
        int day = 0;
        double money1 = 0;  // first currency ("mney_boom")
        double money2 = 0;  // second currency ("mney_xu")
    };
    static constexpr int kDays = 5;
    static constexpr int kMilestones = 3;
    static constexpr size_t kRecordCount = kDays + kMilestones;

    ~GMDialogDailyBonus() override;
    static GMDialogDailyBonus* create(GMBaseScene* scene);
    bool init(GMBaseScene* scene) override;
    void onEnter() override;

    virtual std::function<void()> getCbDidizi() const { return mCbDidizi; }
    virtual void setCbDidizi(const std::function<void()>& callback) { mCbDidizi = callback; }

    // Acts only on exactly 8 records: days 1 to 5, then the three milestones.
    void setDATA(int currentDay, const std::vector<GMDialogDailyBonusDATA>& records);
    void setCurrentDay(int day);
    void loadDataDay(int d1, double first1, double second1, int d2, double first2, double second2, int d3,
                     double first3, double second3);
    // Pops out, then the panel's closing hook.
    void Close();

    eng::Label* getRewardLabel() const { return mLbReward.get(); }
    eng::Scale9Sprite* getSegment(int k) const { return mSegments[k].get(); }
    eng::Sprite* getDayPicture(int k) const { return mDayPictures.at(k); }
    eng::Sprite* getDayCaption(int k) const { return mDayCaptions.at(k); }
    eng::Sprite* getFirstIcon(int k) const { return mIconsFirst[k].get(); }
    eng::Sprite* getSecondIcon(int k) const { return mIconsSecond[k].get(); }
    eng::Label* getAmountLabel(int k) const { return mLbAmounts[k].get(); }
    eng::Label* getDayLabel(int k) const { return mLbDays[k].get(); }
    GMButtonFrameWithLabel* getBtnClaim() const { return mBtnClaim.get(); }
    GMButtonFrameWithLabel* getBtnTopUp() const { return mBtnTopUp.get(); }

protected:
    GMDialogDailyBonus() = default;

private:
    void initUI();
    void onClaimTouch(eng::ui::Widget::TouchEventType type);

    eng::RefPtr<eng::Label> mLbReward;
    std::array<int, kMilestones> mMilestoneDays{};
    std::array<eng::RefPtr<eng::Sprite>, kMilestones> mIconsFirst;
    std::array<eng::RefPtr<eng::Sprite>, kMilestones> mIconsSecond;
    std::array<eng::RefPtr<eng::Label>, kMilestones> mLbAmounts;
    std::array<eng::RefPtr<eng::Label>, kMilestones> mLbDays;
    std::array<eng::RefPtr<eng::Scale9Sprite>, kMilestones> mSegments;
    eng::Vector<eng::Sprite*> mDayPictures;
    eng::Vector<eng::Sprite*> mDayCaptions;
    eng::RefPtr<GMButtonFrameWithLabel> mBtnClaim;
    eng::RefPtr<GMButtonFrameWithLabel> mBtnTopUp;
    std::function<void()> mCbDidizi;
};
