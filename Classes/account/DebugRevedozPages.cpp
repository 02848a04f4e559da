// The pages of the exchange panel's tabs, in tab order. A tab's page is plugged in here: its
// class derives from GMKkaklotBaseNode, and its line below creates it.
#include "Classes/account/DebugRevedoz.h"

#include "Classes/account/GMKkaklotBaseNode.h"
#include "Classes/account/GMRevedozNode1.h"
#include "Classes/account/GMRevedozNode2.h"
#include "Classes/account/GMRevedozNode5.h"

GMKkaklotBaseNode* DebugRevedoz::createPage(int index)
{
    switch (index) {
    case 0: return GMRevedozNode1::create();     // cards
    case 1: return GMRevedozNode2::create();     // goods
    case 2: return GMKkaklotBaseNode::create();  // catalogue
    case 3: return GMKkaklotBaseNode::create();  // agents
    case 4: return GMRevedozNode5::create();     // order history
    case 5: return GMKkaklotBaseNode::create();  // transfer
    case 6: return GMKkaklotBaseNode::create();  // conversion
    default: return nullptr;
    }
}
