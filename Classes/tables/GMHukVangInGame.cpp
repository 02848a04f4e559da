/*
 * Assembles the plain badge from a button picture, a time plate and a light effect, then puts it
 * at a fixed place. Creation has two stages, the button first and its pieces after.
 */
#include "Classes/tables/GMHukVangInGame.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMSupport.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

GMHukVangInGame* GMHukVangInGame::create()
{
    GMHukVangInGame* badge = createButton<GMHukVangInGame>(kKeyGameData, "data_hukvang.png", kKeyGameData,
                                                           "data_hukvang.png");
    // A failure in either stage gives null, so callers must check the result.
    return badge && badge->build() ? badge : nullptr;
}

bool GMHukVangInGame::build()
{
    setEnableSound(false);
    eng::Sprite* plate = GMDialogParts::sprite(kKeyGameData, "res_time_hukvang.png");
    plate->setPosition(45, 16);
    addChild(plate);
    // The label starts empty, and no pointer to it is kept.
    eng::Label* time = GMDialogParts::label("", kFontSystem3Medium, 18);
    time->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
    plate->addChild(time);
    GMSupport::addEffectLight(this, eng::Vec2(56.56f, 72.7f));
    setPosition(GMCommon::k9xConverterPos(1118.13f, 740.93f));
    return true;
}
