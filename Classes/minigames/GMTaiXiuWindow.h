// What the carrier and the close-all paths ask of the Tai Xiu window beyond BaseMiniGame: the news
// bar calls and a close that ends the window whatever "tx_ontop" says.
#pragma once

class GMTaiXiuWindow
{
public:
    virtual ~GMTaiXiuWindow() = default;

    // Unsubscribes and closes as BaseMiniGame::Close even while "tx_ontop" is on. The close-all
    // paths (background, password change, expiry, disconnect) use it: the plain Close would only
    // hide the panel and leave a subscribed window that no list knows any more.
    virtual void forceClose() = 0;
    virtual void runServerMess_Slide() = 0;
    virtual void onGMEventClippingText() = 0;
};
