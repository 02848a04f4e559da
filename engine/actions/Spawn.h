// Runs actions at the same time; lasts as long as the longest.
#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"

namespace eng {

class Spawn : public ActionInterval
{
public:
    // Casts each argument to the base type so that actions of different classes fit one list.
    template <class... Actions>
    static Spawn* create(Actions... actions)
    {
        return createFromList({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* create(const Vector<FiniteTimeAction*>& actions);
    // Null entries are skipped; without a single action the result is null.
    static Spawn* createFromList(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> mActions;
    // One flag per action, in the same order: 1 once its end state has been applied.
    std::vector<char> mFinished;
};

}  // namespace eng
