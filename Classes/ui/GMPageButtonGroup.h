// The pager under a table: "<<", three page numbers and ">>"; a touch on a page it does not show
// open asks the owner for that page through the page call-back.
#pragma once

#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

#include <functional>

class GMTabButton;

class GMPageButtonGroup : public eng::Node
{
public:
    // (page, items per page); pages count from 0.
    using PageCallback = std::function<void(int, int)>;
    static constexpr int kTagLabel = 999;
    static constexpr int kButtonCount = 5;

    ~GMPageButtonGroup() override;
    static GMPageButtonGroup* create();
    bool init() override;

    virtual int getMaxPage() const { return maxPage; }
    virtual void setMaxPage(int value) { maxPage = value; }
    virtual int getCurrentPage() const { return currentPage; }
    virtual void setCurrentPage(int value) { currentPage = value; }
    virtual int getNumberItemOfPage() const { return numberItemOfPage; }
    virtual void setNumberItemOfPage(int value) { numberItemOfPage = value; }
    virtual PageCallback getcallBackPage() const { return callBackPage; }
    virtual void setcallBackPage(const PageCallback& callback) { callBackPage = callback; }

    // 1: the "sys_page_1/2" pictures, 2: "sys_page_3/4"; any other style changes nothing.
    void setTypeUI(int style);
    void onClickPageTab(GMTabButton* button);
    // Renumbers the buttons around the current page for a list whose last page is `lastPage`
    // (no further than maxPage) and dims the buttons that lead nowhere.
    void refreshPageIndex(int lastPage);
    // Goes to the page and asks for it, as a click would.
    void loadPageIndex(int page);

    const eng::Vector<GMTabButton*>& getButtons() const { return mButtons; }

protected:
    GMPageButtonGroup() = default;

private:
    int maxPage = 0;
    int currentPage = 0;
    int numberItemOfPage = 20;
    PageCallback callBackPage;
    eng::Vector<GMTabButton*> mButtons;
};
