// A ready list of titled texts (notices, questions and answers): one bar per entry, the text of
// one entry at a time unfolded right under its bar.
#pragma once

#include "Classes/account/GM_INBOX_DATA.h"
#include "engine/base/Vector.h"
#include "Classes/account/GMCulledListView.h"

#include <vector>

class GMButtonFrame;
class GMImageViewFrame;

class GMInboxLayer : public GMCulledListView
{
public:
    static constexpr float kTextWidth = 860;
    // Tag of a bar's open / close icon.
    static constexpr int kTagIcon = 1;

    static GMInboxLayer* create(const std::vector<GM_INBOX_DATA>& records);
    ~GMInboxLayer() override;
    using GMCulledListView::init;
    bool init(const std::vector<GM_INBOX_DATA>& records);

    const eng::Vector<GMImageViewFrame*>& getTitles() const { return mTitles; }
    const eng::Vector<GMButtonFrame*>& getContents() const { return mContents; }
    bool isOpen(int index) const { return index >= 0 && index < static_cast<int>(mOpen.size()) && mOpen[index]; }

private:
    GMInboxLayer() = default;

    GMImageViewFrame* createTitle(const std::string& text);
    GMButtonFrame* createContent(const std::string& text);
    void onInboxTitleTouched(GMImageViewFrame* bar);
    void setOpen(int index, bool open);
    // Scrolls the just-opened bar's top edge to the top of the view.
    void cbInsertSuccess(GMImageViewFrame* bar);

    std::vector<GM_INBOX_DATA> mRecords;
    eng::Vector<GMImageViewFrame*> mTitles;
    eng::Vector<GMButtonFrame*> mContents;
    std::vector<bool> mOpen;
};
