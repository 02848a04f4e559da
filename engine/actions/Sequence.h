// Runs actions one after the other. `Sequence::create(a, b, c)` (a trailing nullptr is allowed
// and ignored) or from a vector.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"

namespace eng {

class Sequence : public ActionInterval
{
public:
    template <class... Actions>
    static Sequence* create(Actions... actions)
    {
        return createFromList({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);
    // Null when the list holds no action.
    static Sequence* createFromList(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> mActions;
    std::vector<double> mStarts;  // start time of each action within the sequence
    size_t mCurrent = 0;
    bool mCurrentStarted = false;
};

}  // namespace eng
