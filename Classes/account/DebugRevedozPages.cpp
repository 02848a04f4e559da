// The pages of the exchange panel's tabs, in tab order. A tab's page is plugged in here: its
// class derives from GMKkaklotBaseNode, and its line below creates it.
#include "Classes/account/DebugRevedoz.h"

#include "Classes/account/GMKkaklotBaseNode.h"
#include "Classes/account/GMRevedozNode1.h"
#include "Classes/account/GMRevedozNode2.h"
#include "Classes/account/GMRevedozNode3.h"
#include "Classes/account/GMRevedozNode4.h"
#include "Classes/account/GMRevedozNode5.h"
#include "Classes/account/GMRevedozNode6.h"
#include "Classes/account/GMRevedozNode7.h"

GMKkaklotBaseNode* DebugRevedoz::createPage(int index)
{
    switch (index) {
    case 0: return GMRevedozNode1::create();     // cards
    case 1: return GMRevedozNode2::create();     // goods
    case 2: return GMRevedozNode3::create();     // catalogue
    case 3: return GMRevedozNode4::create();     // agents
    case 4: return GMRevedozNode5::create();     // order history
    case 5: return GMRevedozNode6::create();     // transfer
    case 6: return GMRevedozNode7::create();     // conversion
    default: return nullptr;
    }
}
