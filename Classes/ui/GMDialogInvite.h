// The invitation panel of a table: the free players one row each; a tapped row is invited and
// goes, the bottom button invites them all. The table scene sends the invitations.
#pragma once

#include "Classes/ui/GMDialogExtend.h"
#include "Classes/ui/GMUserFreeData.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/ListView.h"

#include <functional>
#include <vector>

class GMDialogInvite : public GMDialogExtend
{
public:
    using InviteCallback = std::function<void(double)>;

    static GMDialogInvite* create(GMBaseScene* scene);
    bool init(GMBaseScene* scene) override;

    virtual InviteCallback getCallBackOnInvite() const { return mCallBackOnInvite; }
    virtual void setCallBackOnInvite(const InviteCallback& callback) { mCallBackOnInvite = callback; }

    // Appends one row per player.
    void showWithDAta(const std::vector<GMUserFreeData>& players);
    // Numbers the rows by their place in the list.
    void refreshIndex();

    eng::ui::ListView* getList() const { return mList.get(); }
    GMButtonFrameWithLabel* getBtnInviteAll() const { return mBtnInviteAll.get(); }

protected:
    GMDialogInvite() = default;

private:
    eng::RefPtr<eng::ui::ListView> mList;
    eng::RefPtr<GMButtonFrameWithLabel> mBtnInviteAll;
    InviteCallback mCallBackOnInvite;
};
