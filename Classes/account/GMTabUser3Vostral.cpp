/*
 * Gives the base tab other pictures and title colours, and a drop of zero that keeps the title
 * centred.
 */
#include "Classes/account/GMTabUser3Vostral.h"

GMTabUser3Vostral::GMTabUser3Vostral()
    : GMTabUser3(Look{"sys_tabx1.png", "sys_tabx2.png", eng::Color4B(255, 255, 255, 150),
                      eng::Color4B(255, 255, 255, 255), 0.0f})
{
}

GMTabUser3Vostral* GMTabUser3Vostral::create()
{
    auto* tab = new GMTabUser3Vostral();
    return eng::autoreleaseIfInitialized(tab, tab->init());
}
