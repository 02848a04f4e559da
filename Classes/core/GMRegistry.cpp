/*
 * Keeps factories in four maps, for screens, zone scenes, panels and mini games, and looks one up
 * when a create method is called. Setting a key again replaces its factory. Both kinds of panel
 * factory share mPanels under one signature, so the later registration of a name wins.
 */
#include "Classes/core/GMRegistry.h"

void GMRegistry::setScreenFactory(Screen screen, SceneFactory factory) { mScreens[screen] = std::move(factory); }

GMBaseScene* GMRegistry::createScreen(Screen screen) const { return make(mScreens, screen); }

void GMRegistry::setZoneSceneFactory(int zoneId, SceneFactory factory) { mZoneScenes[zoneId] = std::move(factory); }

GMBaseScene* GMRegistry::createZoneScene(int zoneId) const { return make(mZoneScenes, zoneId); }

void GMRegistry::setPanelFactory(const std::string& panel, NodeFactory factory)
{
    // Wrapping an empty function would store an entry that throws when called; with the name
    // erased, createPanel returns null.
    if (!factory) {
        mPanels.erase(panel);
        return;
    }
    // The wrapper drops the scene and badges, which a plain factory does not take.
    mPanels[panel] = [plain = std::move(factory)](GMBaseScene*, const BadgeLabels&) { return plain(); };
}

void GMRegistry::setScenePanelFactory(const std::string& panel, ScenePanelFactory factory)
{
    if (!factory) mPanels.erase(panel);
    else mPanels[panel] = std::move(factory);
}

// A scene panel factory reached this way is called with a null scene.
eng::Node* GMRegistry::createPanel(const std::string& panel) const { return createPanel(panel, nullptr); }

eng::Node* GMRegistry::createPanel(const std::string& panel, GMBaseScene* scene, const BadgeLabels& badges) const
{
    auto it = mPanels.find(panel);
    return it == mPanels.end() ? nullptr : it->second(scene, badges);
}

void GMRegistry::setMiniGameFactory(const std::string& window, NodeFactory factory)
{
    mMiniGames[window] = std::move(factory);
}

eng::Node* GMRegistry::createMiniGame(const std::string& window) const { return make(mMiniGames, window); }

void GMRegistry::clear()
{
    mScreens.clear();
    mZoneScenes.clear();
    mPanels.clear();
    mMiniGames.clear();
}
