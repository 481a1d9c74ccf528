/*
 * Gives screens a common start: empty fields of the setup skip their step, while the host's popup
 * and button are hidden in every case.
 */
#include "menus/ScreenSetup.h"

#include "app/GoogleAnalytics.h"
#include "app/demoClass.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "toolkit/DesignScale.h"

stage::Sprite* beginScreen(stage::Layer* layer, const ScreenSetup& setup) {
    if (!setup.name.empty()) layer->setName(setup.name);
    if (!setup.screenName.empty()) GoogleAnalytics::sendScreen(setup.screenName);
    demoClass::VEKPromotion_ShowHomeScreenPopup(false);
    demoClass::VEKPromotion_HideMoreButton();
    return setup.background.empty() ? nullptr : addScreenBackground(layer, setup.background);
}

stage::Sprite* addScreenBackground(stage::Layer* layer, const std::string& file) {
    stage::Sprite* background = stage::Sprite::create(file);
    background->setPosition(winCenter());
    applyBackgroundRule(background);
    // Children at the same z draw in the order added, so this must come before others at 0.
    layer->addChild(background, 0);
    return background;
}
