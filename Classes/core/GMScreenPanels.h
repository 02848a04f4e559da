// The panels of one kind alive on each screen, and the one registration per reply code through
// which they all hear their replies. A screen keeps the first handler registered for a code, so a
// handler must not belong to the panel that happened to register it (that panel may be gone, or
// be one of two mailboxes on the screen): it hands each reply to the panels of the kind on the
// screen as they are when the reply comes.
#pragma once

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMJsonMessage.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

template <class Panel>
class GMScreenPanels
{
public:
    // The panels of the screen, in the order they joined; never empty when called.
    using Handler = std::function<void(const std::vector<Panel*>& panels, const GMJsonMessage& message)>;

    // A panel joins when it knows its screen and leaves when it is destroyed.
    static void join(Panel* panel, GMBaseScene* scene)
    {
        leave(panel);
        list().emplace_back(panel, scene);
    }
    static void leave(Panel* panel)
    {
        std::erase_if(list(), [panel](const Entry& entry) { return entry.first == panel; });
    }
    static std::vector<Panel*> of(const GMBaseScene* scene)
    {
        std::vector<Panel*> out;
        for (const Entry& entry : list())
            if (entry.second == scene) out.push_back(entry.first);
        return out;
    }
    static std::vector<Panel*> all()
    {
        std::vector<Panel*> out;
        for (const Entry& entry : list()) out.push_back(entry.first);
        return out;
    }
    static bool contains(const std::vector<Panel*>& panels, const Panel* panel)
    {
        return std::find(panels.begin(), panels.end(), panel) != panels.end();
    }

    // Registers `code` on the screen for the kind (a code the screen already handles keeps its
    // handler). A reply that comes while no panel of the kind is on the screen is dropped.
    static void listen(GMBaseScene* scene, const std::string& code, Handler handler)
    {
        if (!scene) return;
        // The handler holds the screen only to compare it: it lives in the screen's own map.
        scene->addGMEvent(code, [scene, handler = std::move(handler)](const GMJsonMessage& message) {
            const std::vector<Panel*> panels = of(scene);
            if (!panels.empty()) handler(panels, message);
        });
    }
    // Every panel of the screen handles the reply in turn.
    static void listenEach(GMBaseScene* scene, const std::string& code, void (Panel::*handle)(const GMJsonMessage&))
    {
        listen(scene, code, [handle](const std::vector<Panel*>& panels, const GMJsonMessage& message) {
            // One panel's handling may take another off the screen: only those still alive hear it.
            for (Panel* panel : panels)
                if (contains(all(), panel)) (panel->*handle)(message);
        });
    }

private:
    using Entry = std::pair<Panel*, GMBaseScene*>;
    // Never destroyed: panels still alive at exit leave it after every static is gone.
    static std::vector<Entry>& list()
    {
        static auto* entries = new std::vector<Entry>();
        return *entries;
    }
};
