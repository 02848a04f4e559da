// One money-history list of the own profile (it has three, one per history kind), with its column
// header; each row offers its long description in a message box.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <array>
#include <string>
#include <vector>

class GMJsonMessage;
namespace eng::ui {
class RecyclingListView;
class Widget;
}  // namespace eng::ui

class GMUserInfo_HisTab : public eng::Node
{
public:
    struct UserInfo_HisData
    {
        std::string code;         // the transaction code
        std::string time;
        std::string description;
        double change = 0;        // what the entry added or took
        double balance = 0;       // the balance after it
        std::string detail;       // the long description shown on request
    };
    static constexpr int kKinds = 3;
    // Name of a row's "Chi Tiết" text.
    static constexpr char kDetail[] = "his_detail";

    static GMUserInfo_HisTab* create();
    ~GMUserInfo_HisTab() override;
    bool init() override;

    // Replaces the rows: a reply is the whole list of its kind.
    void setGMData(const std::vector<UserInfo_HisData>& rows);
    // The system message box with the text, titled "CHI TIẾT", on the running screen.
    static void showDetail(const std::string& text);

    // Reads a "97" reply: true with its kind (0..2) and rows; a refused or malformed one, or
    // another kind, gives false.
    static bool readReply(const GMJsonMessage& message, int& kind, std::vector<UserInfo_HisData>& rows);
    // The profile's handler: the reply fills the list of its kind.
    static void fillFromReply(const GMJsonMessage& message, const std::array<GMUserInfo_HisTab*, kKinds>& lists);

    // Rows get widgets only while in view (plus a few): getRowWidget(i) of a row out of view is null.
    eng::ui::RecyclingListView* getList() const { return mList.get(); }
    const std::vector<UserInfo_HisData>& getRows() const { return mRows; }
    // An empty row, and one filled with a record: public for the benchmark.
    static eng::ui::Widget* createItem();
    static void fillItem(eng::ui::Widget* item, const UserInfo_HisData& row);

private:
    GMUserInfo_HisTab() = default;

    eng::RefPtr<eng::ui::RecyclingListView> mList;
    std::vector<UserInfo_HisData> mRows;
};
