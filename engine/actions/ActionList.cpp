/*
 * Builds lists of cloned or reversed actions, in the order of the held ones unless a backwards
 * list is asked for.
 */
#include "engine/actions/ActionList.h"

#include <algorithm>

namespace eng::actionlist {

std::vector<FiniteTimeAction*> clones(const std::vector<RefPtr<FiniteTimeAction>>& actions)
{
    std::vector<FiniteTimeAction*> out;
    out.reserve(actions.size());
    for (auto& a : actions) out.push_back(a->clone());
    return out;
}

std::vector<FiniteTimeAction*> reverses(const std::vector<RefPtr<FiniteTimeAction>>& actions, bool backwards)
{
    std::vector<FiniteTimeAction*> out;
    out.reserve(actions.size());
    for (auto& a : actions) {
        FiniteTimeAction* r = a->reverse();
        // One missing reverse drops the whole list, so no partial sequence gets out; empty input
        // gives an empty list too.
        if (!r) return {};
        out.push_back(r);
    }
    if (backwards) std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace eng::actionlist
