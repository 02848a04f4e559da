/*
 * Turns a card index into a value and a suit, thirteen indices to a suit, and spells the pair as
 * text.
 */
#include "Classes/phom_maubinh/PhomCard2.h"

PhomCard2* PhomCard2::create(int serverValue)
{
    auto* card = new PhomCard2();
    card->setServerValue(serverValue);
    card->autorelease();
    return card;
}

void PhomCard2::setServerValue(int serverValue)
{
    mServerValue = serverValue;
    if (serverValue >= 1 && serverValue <= 52) {
        // Index 20 gives 19 % 13 + 1 = 7 and 19 / 13 + 1 = 2, the name "7TEP".
        mValue = (serverValue - 1) % 13 + 1;
        mSuit = (serverValue - 1) / 13 + 1;
    }
}

std::string PhomCard2::getNamePhomCard2() const
{
    static const char* const kSuits[] = {"BICH", "TEP", "RO", "CO"};
    std::string name = std::to_string(mValue);
    if (mSuit >= 1 && mSuit <= 4) name += kSuits[mSuit - 1];
    return name;
}
