// Tables, the pager, the drop-down menu and the tab buttons: column widths from weights, rows as
// tall as their wrapped texts, the pager's numbering around the current page and its clicks, the
// menu's size, hiding and choices, and the tabs' open and closed looks.
#include "Classes/ui/GMBaseListView.h"
#include "Classes/ui/GMMenuSelect.h"
#include "Classes/ui/GMPageButtonGroup.h"
#include "Classes/ui/GMTabButton.h"
#include "Classes/ui/GMTabButtonServer.h"
#include "PanelFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Image.h"
#include "engine/text/Label.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ListView.h"

#include <array>
#include <string>
#include <vector>

namespace {

using paneltest::PanelFixture;

// The columns differ only in their weight, so any difference in layout comes from the widths.
std::vector<GMListViewData> columns(std::vector<int> widths)
{
    std::vector<GMListViewData> out;
    for (int w : widths) out.emplace_back("Cột", w, eng::Color4B::YELLOW, 24, eng::Color4B::WHITE, 22);
    return out;
}

// Keeps the order of the row's children, which the position checks use as column order, and leaves
// out hidden labels so that unused columns do not count.
std::vector<eng::Label*> labelsOf(eng::Node* row)
{
    std::vector<eng::Label*> out;
    for (eng::Node* child : row->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child); label && label->isVisible()) out.push_back(label);
    return out;
}

using Lists = PanelFixture;

TEST_F(Lists, ColumnWidthsBecomePercentagesAndRowsGrowWithWrappedTexts)
{
    // The weights add up to 110, not 100, so each is scaled: 20 / 110 gives 18.1818 percent and 30
    // / 110 gives 27.2727.
    GMBaseListView* table = GMBaseListView::create(columns({20, 30, 20, 20, 20}), eng::Size(1223, 400));
    ASSERT_NE(table, nullptr);
    const float expected[] = {18.1818f, 27.2727f, 18.1818f, 18.1818f, 18.1818f};
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(table->getColumns()[i].width, expected[i], 1e-3f) << i;
    // With a sum of 0 there is nothing to divide by, so scaling has to be skipped.
    GMBaseListView* zero = GMBaseListView::create(columns({0, 0}), eng::Size(600, 400));
    EXPECT_FLOAT_EQ(zero->getColumns()[0].width, 0) << "weights summing to 0 stay as they are";

    table->pushBackCustomItem({"a", "b"});
    table->pushBackCustomItem({"1", "2", "3", "4", "5", "6", "7"});
    // Three words of 40 letters, with spaces where the line can break.
    table->pushBackCustomItem({"x", std::string(40, 'w') + " " + std::string(40, 'w') + " " + std::string(40, 'w')});
    ASSERT_EQ(table->getList()->getRowCount(), 3u);

    eng::Node* shortRow = table->getList()->getRowWidget(0);
    // 50 is the height of a row whose texts fit on one line.
    EXPECT_FLOAT_EQ(shortRow->getContentSize().height, 50);
    auto shortLabels = labelsOf(shortRow);
    ASSERT_EQ(shortLabels.size(), 2u) << "only the columns given a text";
    // Texts are centred in their columns. The first column's middle is at about 111.2; the
    // second's is the whole first width plus half its own, about 389.1.
    EXPECT_NEAR(shortLabels[0]->getPositionX(), 1223 * 0.181818f / 2, 0.1f);
    EXPECT_NEAR(shortLabels[1]->getPositionX(), 1223 * (0.181818f + 0.272727f / 2), 0.1f);
    EXPECT_EQ(labelsOf(table->getList()->getRowWidget(1)).size(), 5u) << "texts past the columns are ignored";

    eng::Node* tallRow = table->getList()->getRowWidget(2);
    auto tallLabels = labelsOf(tallRow);
    ASSERT_EQ(tallLabels.size(), 2u);
    const float wrapped = tallLabels[1]->getContentSize().height;
    // Makes sure that the long text really goes past the least height; otherwise the next check
    // would not show the row growing.
    EXPECT_GT(wrapped + 20, 50.0f) << "the long text wraps onto more lines";
    EXPECT_FLOAT_EQ(tallRow->getContentSize().height, wrapped + 20);
    // The short text in the tall row is centred as well, not left at the height it would have in a
    // row of 50.
    for (eng::Label* label : tallLabels) EXPECT_FLOAT_EQ(label->getPositionY(), (wrapped + 20) / 2);

    table->removeAllItems();
    EXPECT_EQ(table->getList()->getRowCount(), 0u);
}

// Pages count from 0 in the values and from 1 in the texts, so a button showing "4" leads to page
// 3. A value of -1 marks an arrow that leads nowhere.
struct PagerCase
{
    const char* what;
    int maxPage;
    int current;
    int lastPage;
    std::array<const char*, 5> texts;
    std::array<int, 5> values;
    int open;  // index of the middle button opened, -1 for none
};

TEST_F(Lists, RefreshPageIndexNumbersTheButtonsAroundTheCurrentPage)
{
    // The middle buttons show the page before, the current one and the page after, but start at
    // the current page on page 0 and normally end at it on the last page. So page 4 of 0 to 9
    // gives 3, 4, 5, and page 9 gives 7, 8, 9. The last page of two cannot go back that far and
    // gives 1, 2, 3, running past the end.
    const PagerCase cases[] = {
        {"first page, one page", 50, 0, 0, {"<<", "1", "2", "3", ">>"}, {-1, 0, 1, 2, -1}, 1},
        {"first page of ten", 50, 0, 9, {"<<", "1", "2", "3", ">>"}, {-1, 0, 1, 2, 9}, 1},
        {"middle of three", 50, 1, 2, {"<<", "1", "2", "3", ">>"}, {0, 0, 1, 2, 2}, 2},
        {"page 5 of 10", 50, 4, 9, {"<<", "4", "5", "6", ">>"}, {0, 3, 4, 5, 9}, 2},
        {"last of 10", 50, 9, 9, {"<<", "8", "9", "10", ">>"}, {0, 7, 8, 9, -1}, 3},
        {"last of 2", 50, 1, 1, {"<<", "2", "3", "4", ">>"}, {0, 1, 2, 3, -1}, 1},
        {"no max page: the last page is 0", 0, 0, 9, {"<<", "1", "2", "3", ">>"}, {-1, 0, 1, 2, -1}, 1},
    };
    for (const PagerCase& c : cases) {
        SCOPED_TRACE(c.what);
        GMPageButtonGroup* pager = GMPageButtonGroup::create();
        ASSERT_NE(pager, nullptr);
        pager->setMaxPage(c.maxPage);
        // All buttons start closed, so one found open below was opened by the calls that follow.
        for (GMTabButton* button : pager->getButtons()) button->Close();
        pager->setCurrentPage(c.current);
        pager->refreshPageIndex(c.lastPage);
        // The pager's own limit wins over the last page it is told: a limit of 0 with a last page
        // of 9 gives 0.
        const int last = std::min(c.lastPage, c.maxPage);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            GMTabButton* button = pager->getButtons().at(i);
            auto* label = dynamic_cast<eng::Label*>(button->getChildByTag(GMPageButtonGroup::kTagLabel));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString(), c.texts[i]);
            EXPECT_EQ(button->getGMValue(), c.values[i]);
            // A button works only if its page exists. In "last of 2" the values 2 and 3 lie past
            // page 1, so those buttons are numbered but dimmed and take no touches.
            const bool leads = c.values[i] >= 0 && c.values[i] <= last;
            EXPECT_EQ(button->isTouchEnabled(), leads);
            EXPECT_EQ(label->getOpacity(), leads ? 255 : 150);
            EXPECT_EQ(button->IsOpen(), i == c.open);
        }
    }
}

TEST_F(Lists, PagerClicksAskForOtherPagesOnly)
{
    GMBaseListView* table = GMBaseListView::create(columns({1, 1}), eng::Size(800, 300));
    table->setPosition(200, 200);
    screen->addChild(table);
    std::vector<std::pair<int, int>> asked;
    // The 20 given here comes back as the second argument of each request, next to the page
    // number.
    table->addPageButtonGroup([&](int page, int items) { asked.emplace_back(page, items); }, 20, -40, 50, 2);
    table->addPageButtonGroup([&](int, int) { asked.emplace_back(-9, -9); }, 5, 0, 0, 1);  // a second pager: ignored
    GMPageButtonGroup* pager = table->getPageButtonGroup();
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(harness.findAllByType<GMPageButtonGroup>().size(), 1u);
    // Page 0 is current, so the middle buttons now lead to pages 0, 1 and 2, and the first of them
    // is open.
    table->refreshPageIndex(9);

    tap(pager->getButtons().at(1));  // page 1, already open
    EXPECT_TRUE(asked.empty());
    tap(pager->getButtons().at(3));  // "3"
    ASSERT_EQ(asked.size(), 1u);
    // The button reading "3" asks for page 2, as pages count from 0.
    EXPECT_EQ(asked[0], std::make_pair(2, 20));
    EXPECT_EQ(pager->getCurrentPage(), 2);
    for (int i : {0, 1, 2, 4}) EXPECT_FALSE(pager->getButtons().at(i)->IsOpen()) << i;

    // Loading a page renumbers against the pager's own limit (50 pages here), as a click would ask.
    table->loadPageIndex(9);
    // Loading a page from code sends the same request as a click, with the same item count.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], std::make_pair(9, 20));
    // Under the limit of 50, page 9 is not the last, so it sits in the middle as 8, 9, 10 and
    // button 2 is open. Had the earlier last page of 9 still counted, button 3 would be the open
    // one.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pager->getButtons().at(i)->IsOpen(), i == 2) << i;
    EXPECT_EQ(pager->getButtons().at(2)->getGMValue(), 9);
}

TEST_F(Lists, TabButtonsShowTheirOpenAndClosedLooks)
{
    GMTabButton* tab = GMTabButton::create();
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->getIsClose());
    EXPECT_TRUE(tab->isTouchEnabled());
    tab->Open();
    EXPECT_TRUE(tab->IsOpen()) << "a button without pictures still changes its state";
    tab->setSpriteOpen(kKeySysDialog, "sys_page_2.png");
    tab->setSpriteClose(kKeySysDialog, "sys_page_1.png");
    tab->Close();
    // The closed picture is kept for comparison, because a tab that ignored Open() would still
    // have some picture set.
    eng::SpriteFrame* closed = tab->getSpriteFrame();
    tab->Open();
    EXPECT_NE(tab->getSpriteFrame(), closed);
    EXPECT_EQ(tab->getSpriteFrame(), GMImageManager::getInstance()->spriteFrame(kKeySysDialog, "sys_page_2.png"));

    GMTabButtonServer* server = GMTabButtonServer::create();
    ASSERT_NE(server, nullptr);
    // Server tabs also show their state by tint: grey while closed, white when open.
    EXPECT_EQ(server->getColor(), eng::Color3B(150, 150, 150));
    server->Open();
    EXPECT_EQ(server->getColor(), eng::Color3B::WHITE);
    EXPECT_FALSE(server->getIsClose());
}

TEST_F(Lists, ServerTabIconsAreCachedUnderAHashOfTheWholeUrl)
{
    const std::string a = GMTabButtonServer::getPathFileOfLink("http://cdn.example/a/icon.jpg");
    const std::string b = GMTabButtonServer::getPathFileOfLink("http://cdn.example/b/icon.jpg");
    // An address full of path parts and a query, none of which may reach the file name.
    const std::string odd = GMTabButtonServer::getPathFileOfLink("http://x/../../etc/passwd?q=/..");
    EXPECT_NE(a, b) << "icons whose URLs end alike keep their own files";
    for (const std::string& path : {a, b, odd}) {
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // path begins with the writable folder.
        EXPECT_EQ(path.rfind(harness.writablePath(), 0), 0u) << path;
        const std::string name = path.substr(path.rfind('/') + 1);
        // 64 characters of hash and four for ".png", however long the address is.
        EXPECT_EQ(name.size(), 64u + 4u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".png");
        EXPECT_EQ(path.find(".."), std::string::npos);
    }

    // A cached icon shows at once, at the button's size, without a download.
    eng::Image picture;
    const std::vector<uint8_t> pixels(8 * 8 * 4, 200);
    ASSERT_TRUE(picture.initWithRawData(pixels.data(), 8, 8));
    // Saved under the exact path worked out for this address, so the tab below finds it as its
    // cached icon. The file is a .png even though the address ends in .jpg.
    ASSERT_TRUE(picture.saveToFile(a));
    GMTabButtonServer* tab = GMTabButtonServer::create();
    // The size is set before the address, since the icon is shown during setUrl() and must be
    // fitted to it.
    tab->setGMSize(eng::Size(90, 60));
    tab->setUrl("http://cdn.example/a/icon.jpg");
    EXPECT_EQ(tab->getContentSize(), eng::Size(90, 60));
    // This flag is off once an icon has been fitted to the given size, which is why the last check
    // below can use it to tell that nothing was loaded.
    EXPECT_FALSE(tab->isIgnoreContentAdaptWithSize());

    GMTabButtonServer* none = GMTabButtonServer::create();
    none->setUrl("");
    none->setUrl("file:///no/http/here.png");
    EXPECT_TRUE(none->isIgnoreContentAdaptWithSize()) << "nothing loaded for an empty or non-http URL";
}

struct Menu : PanelFixture
{
    void SetUp() override
    {
        PanelFixture::SetUp();
        menu = GMMenuSelect::create(kKeyRes, "toast.png", 300, 50, 5);
        ASSERT_NE(menu, nullptr);
        // With the corner as anchor, the box covers 400 to 720 across and 200 to 474 up, so the
        // tap at (100, 650) in the last test is clearly outside.
        menu->setAnchorPoint(eng::Vec2(0, 0));
        menu->setPosition(400, 200);
        screen->addChild(menu);
        menu->setCallBackOnSelect([this](const GMMenuSelect::GMMenuSelectData& entry) { chosen.push_back(entry.id); });
    }

    // Ids start at 1 and values at 0 in steps of 10, so the third entry has id 3 and value 20, and
    // the two cannot be confused.
    std::vector<GMMenuSelect::GMMenuSelectData> entries(int n)
    {
        std::vector<GMMenuSelect::GMMenuSelectData> out;
        for (int i = 0; i < n; ++i) out.push_back({i + 1, eng::Value(i * 10), "Mục " + std::to_string(i + 1)});
        return out;
    }

    GMMenuSelect* menu = nullptr;
    std::vector<int> chosen;
};

TEST_F(Menu, FewerEntriesThanRowsShrinkTheBoxForGood)
{
    // Five rows of 50 and a border of 24 make 274; the row width of 300 and 20 more make 320. With
    // three entries the height becomes 150 + 24 = 174.
    EXPECT_EQ(menu->getContentSize(), eng::Size(320, 274));
    // Even with selectDefault set, an empty vector must not report a choice or shrink the box.
    menu->pushback({}, true);
    EXPECT_TRUE(chosen.empty()) << "an empty vector does nothing at all";
    menu->pushback(entries(3), false);
    EXPECT_EQ(menu->getContentSize(), eng::Size(320, 174));
    EXPECT_EQ(menu->getList()->getContentSize(), eng::Size(300, 150));
    ASSERT_EQ(menu->getList()->getItems().size(), 3u);
    EXPECT_EQ(menu->getList()->getItem(0)->getOpacity(), 150);
    EXPECT_EQ(menu->getList()->getItem(1)->getOpacity(), 200);
    menu->pushback(entries(4), false);
    EXPECT_EQ(menu->getContentSize(), eng::Size(320, 174)) << "a longer vector does not enlarge it again";
    // The new entries replace the old ones; adding them would have made seven.
    EXPECT_EQ(menu->getList()->getItems().size(), 4u);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(Menu, AChoiceCallsBackOnlyWhenTheEntryChangesAndATouchOutsideHidesTheBox)
{
    menu->setDataDefault(entries(3)[0]);
    EXPECT_TRUE(chosen.empty()) << "setting the default tells nobody";
    menu->pushback(entries(3), true);
    EXPECT_EQ(chosen, std::vector<int>{1}) << "selectDefault reports the default";
    // The default's report is dropped so that the checks below see only what the taps cause.
    chosen.clear();
    harness.runFrames(1);  // the list lays its rows out

    tap(menu->getList()->getItem(0));  // the current entry
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(chosen.empty());

    // The last tap hid the box even though nothing changed, so it has to be shown again before
    // another row can be tapped.
    menu->setVisible(true);
    tap(menu->getList()->getItem(2));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(chosen, std::vector<int>{3});
    EXPECT_EQ(menu->getDataCurrent().id, 3);
    EXPECT_EQ(menu->getDataCurrent().value.asInt(), 20);
    // Choosing an entry moves the current one only; the default stays as it was set.
    EXPECT_EQ(menu->getDataDefault().id, 1);

    menu->setVisible(true);
    harness.tap(eng::Vec2(100, 650));
    EXPECT_FALSE(menu->isVisible());
    // The touch outside hides the box without reporting anything, so the count stays at the one
    // real choice.
    EXPECT_EQ(chosen.size(), 1u);
}

}  // namespace
