// Where the client finds the screens, table scenes, panels and mini-game windows that later parts
// of the game build. Callers ask for an object by its slot; an empty slot yields null and the
// caller carries on without it.
//
// How the slots get filled: the subsystem that builds a screen, panel or window registers its
// factory once at start-up (from its own registerInRegistry-style function called by the
// application start, or from a test), e.g.
//   GMRegistry::getInstance()->setScreenFactory(GMRegistry::Screen::Lobby, [] { return GMLobbyScene::create(); });
//   GMRegistry::getInstance()->setZoneSceneFactory(5, [] { return GMTienLenScene::create(); });
//   GMRegistry::getInstance()->setPanelFactory("GMDialogProfile", [] { return GMDialogProfile::create(); });
//   GMRegistry::getInstance()->setScenePanelFactory("GMEmailUI", [](GMBaseScene* scene, const auto& badges) {
//       return GMEmailUI::create(scene, badges); });
//   GMRegistry::getInstance()->setMiniGameFactory(kNameMiniTaiXiu, [] { return TaiXiuGame::create(); });
// Factories follow the engine's create() rule: they return an autoreleased object or null.
#pragma once

#include "Classes/core/Singleton.h"
#include "engine/base/Vector.h"
#include "engine/text/Label.h"

#include <functional>
#include <map>
#include <string>

class GMBaseScene;
namespace eng {
class Node;
}

class GMRegistry : public Singleton<GMRegistry>
{
public:
    enum class Screen { Loading, Login, GameSelection, Lobby };

    using SceneFactory = std::function<GMBaseScene*()>;
    using NodeFactory = std::function<eng::Node*()>;
    // A panel built for a screen; the mail and gift panels also take the badge labels they keep
    // their counts in (other panels get an empty list and ignore it).
    using BadgeLabels = eng::Vector<eng::Label*>;
    using ScenePanelFactory = std::function<eng::Node*(GMBaseScene* scene, const BadgeLabels& badges)>;

    // The entry screens.
    void setScreenFactory(Screen screen, SceneFactory factory);
    GMBaseScene* createScreen(Screen screen) const;

    // The zone table's scene factories: the table (or slot) scene of a zone id.
    void setZoneSceneFactory(int zoneId, SceneFactory factory);
    GMBaseScene* createZoneScene(int zoneId) const;
    bool hasZoneScene(int zoneId) const { return mZoneScenes.count(zoneId) != 0; }

    // Panels opened from screens, by the panel's class name. One slot per name: the plain form
    // ignores the screen and the labels it is created with; the scene form gets them (null and
    // empty when the caller has none).
    void setPanelFactory(const std::string& panel, NodeFactory factory);
    void setScenePanelFactory(const std::string& panel, ScenePanelFactory factory);
    eng::Node* createPanel(const std::string& panel) const;
    eng::Node* createPanel(const std::string& panel, GMBaseScene* scene, const BadgeLabels& badges = {}) const;

    // Floating mini-game windows, by the window's node name ("kNameMiniTaiXiu" ...).
    void setMiniGameFactory(const std::string& window, NodeFactory factory);
    eng::Node* createMiniGame(const std::string& window) const;

    // Empties every slot (tests).
    void clear();

private:
    template <class Key, class Factory>
    static auto make(const std::map<Key, Factory>& slots, const Key& key) -> decltype(std::declval<Factory>()())
    {
        auto it = slots.find(key);
        return it == slots.end() || !it->second ? nullptr : it->second();
    }

    std::map<Screen, SceneFactory> mScreens;
    std::map<int, SceneFactory> mZoneScenes;
    std::map<std::string, ScenePanelFactory> mPanels;
    std::map<std::string, NodeFactory> mMiniGames;
};
