// The mission table of the current game: one row per mission of the zone the player is in, with
// its reward as a multiple of the table bet and its state. It asks for the missions on its first
// showing; its owner hands it the rows of each reply.
#pragma once

#include "Classes/account/GMMissionLobbyData.h"
#include "Classes/ui/GMDialogExtend.h"

#include <string>
#include <vector>

namespace eng::ui {
class ListView;
class Widget;
}  // namespace eng::ui

class GMMissionLobbyUI : public GMDialogExtend
{
public:
    static GMMissionLobbyUI* create(GMBaseScene* scene);
    bool init(GMBaseScene* scene) override;

    void show() override;
    void setEventMissionTabData(const std::vector<GMMissionLobbyData>& rows);
    static eng::ui::Widget* createItemEventMissionTab(const std::vector<std::string>& texts, bool header);
    // The four texts of a mission row; empty for a status that has no row.
    static std::vector<std::string> rowTexts(const GMMissionLobbyData& row);

    bool getRequested() const { return mRequested; }
    eng::ui::ListView* getListView() const { return mListView; }

private:
    GMMissionLobbyUI() = default;

    bool mRequested = false;
    eng::ui::ListView* mListView = nullptr;  // child
};
