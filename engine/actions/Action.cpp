/*
 * Stopping clears only the current target; the original one stays readable.
 */
#include "engine/actions/Action.h"

namespace eng {

void Action::startWithTarget(Node* target)
{
    mTarget = target;
    mOriginalTarget = target;
}

void Action::stop() { mTarget = nullptr; }

}  // namespace eng
