// Copies and reverses of the actions a container action (Sequence, Spawn) holds.
#pragma once

#include <vector>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/RefPtr.h"

namespace eng::actionlist {

std::vector<FiniteTimeAction*> clones(const std::vector<RefPtr<FiniteTimeAction>>& actions);
// Each action's reverse, in reverse order when `backwards`; empty when one has no reverse.
std::vector<FiniteTimeAction*> reverses(const std::vector<RefPtr<FiniteTimeAction>>& actions, bool backwards);

}  // namespace eng::actionlist
