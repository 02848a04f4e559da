/*
 * Ties the spinner's motion to the node's visibility: startWait shows the node and spins, stopWait
 * hides it and ends the spinner's actions.
 */
#include "Classes/ui/GMWaitNode.h"

#include "Classes/ui/GMDialogParts.h"

GMWaitNode* GMWaitNode::create()
{
    auto* node = new GMWaitNode();
    return eng::autoreleaseIfInitialized(node, node->init());
}

bool GMWaitNode::init()
{
    if (!eng::Node::init()) return false;
    mSpinner = GMDialogParts::createSpinner();
    addChild(mSpinner.get());
    setVisible(false);
    return true;
}

void GMWaitNode::startWait()
{
    setVisible(true);
    GMDialogParts::spin(mSpinner.get());
}

void GMWaitNode::stopWait()
{
    setVisible(false);
    // Hiding alone does not end the spinner's actions.
    mSpinner->stopAllActions();
}
