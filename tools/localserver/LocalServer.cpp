#include "tools/localserver/LocalServer.h"

#include "tools/localserver/GameReplies.h"

namespace localserver {

LocalServer::LocalServer(Options options) : mOptions(std::move(options)), mMain("main"), mMini("mini") {}

bool LocalServer::start()
{
    GameReplies::installMain(mMain);
    GameReplies::installMini(mMini);
    if (!mMain.start(mOptions.host, mOptions.mainPort)) return false;
    if (!mMini.start(mOptions.host, mOptions.miniPort)) {
        mMain.stop();
        return false;
    }
    return true;
}

void LocalServer::stop()
{
    mMini.stop();
    mMain.stop();
}

}  // namespace localserver
