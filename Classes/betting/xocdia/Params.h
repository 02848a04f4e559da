// The two values of the Xoc Dia table that the scene, the view and the model all read: who the
// local player is and who banks the round.
#pragma once

namespace xocdia {

struct Params
{
    static inline double myUserId = 0;  // copied from the player's own record on entering a table
    static inline double lHostId = -1;  // the host's user id; -1 while the house banks
};

}  // namespace xocdia
