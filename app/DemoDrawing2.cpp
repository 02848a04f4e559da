#include "app/DemoDrawing2.h"

#include <cmath>
#include <string>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/text/LabelBMFont.h"

namespace {

// A white disc on transparent ground: the round mask of the avatars (the game's own mask picture
// is a frame of a sheet that this demo does not load).
eng::Texture2D* discTexture(int side)
{
    eng::Image image(side, side);
    const float r = side * 0.5f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            image.setPixel(x, y, std::sqrt(dx * dx + dy * dy) <= r ? 0xFFFFFFFFu : 0xFFFFFF00u);
        }
    return eng::Texture2D::createWithImage(std::move(image));
}

void addAvatars(eng::Scene* scene, eng::Texture2D* disc)
{
    for (int i = 0; i < 9; ++i) {
        auto* clip = eng::ClippingNode::create(eng::Sprite::createWithTexture(disc));
        clip->setAlphaThreshold(0.005f);
        // Stencil and picture are both centred on the clipping node's origin.
        clip->setPosition(367.0f + float(i) * 75.0f, 195.0f);
        // Card faces stand in for player pictures, stretched square as avatars are.
        if (auto* face = eng::Sprite::createWithSpriteFrameName("poker" + std::to_string(1 + i * 5) + ".png")) {
            face->setScale(64.0f / face->getContentSize().width, 64.0f / face->getContentSize().height);
            clip->addChild(face);
        }
        scene->addChild(clip);
    }
}

void addTimer(eng::Scene* scene, eng::Texture2D* disc)
{
    auto* ring = eng::Sprite::createWithTexture(disc);
    ring->setColor(eng::Color3B(90, 200, 90));
    auto* timer = eng::ProgressTimer::create(ring);
    timer->setType(eng::ProgressTimer::Type::RADIAL);
    timer->setReverseDirection(true);
    timer->setPercentage(100);
    timer->setScale(1.4f);
    timer->setPosition(1000, 670);
    timer->runAction(eng::RepeatForever::create(eng::ProgressFromTo::create(5.0f, 100, 0)));
    scene->addChild(timer);
}

void addBurst(eng::Scene* scene)
{
    eng::ValueMap description = eng::FileUtils::getInstance()->getValueMapFromFile("particles/BurstPipe.plist");
    eng::Texture2D* sparks = eng::TextureCache::getInstance()->addImage("particles/chifdsp_4.png");
    if (description.empty() || !sparks) return;
    description.erase("textureImageData");
    // A new burst every two seconds; each one removes itself when it has burnt out.
    auto fire = [scene, description, sparks] {
        if (auto* burst = eng::ParticleSystem::createWithDictionary(description, sparks)) {
            burst->setAutoRemoveOnFinish(true);
            burst->setPosition(1200, 660);
            scene->addChild(burst, 666);
        }
    };
    scene->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::CallFunc::create(fire), eng::DelayTime::create(2.0f), nullptr)));
}

void addCardsAndMoney(eng::Scene* scene)
{
    if (auto* face = eng::Sprite::createWithSpriteFrameName("poker40.png")) {
        face->setPosition(1150, 110);
        scene->addChild(face);
    }
    if (auto* back = eng::Sprite::createWithSpriteFrameName("poker0a.png")) {
        back->setPosition(1255, 110);
        scene->addChild(back);
    }
    if (auto* money = eng::LabelBMFont::create("+1,250,000", "fonts/font_vang.fnt")) {
        money->setPosition(1100, 585);
        scene->addChild(money);
    }
}

}  // namespace

void DemoDrawing2::addTo(eng::Scene* scene)
{
    if (!scene) return;
    eng::Texture2D* disc = discTexture(64);
    // The card sheet is loaded by the demo scene already; asking again is harmless.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("zentor05.plist");
    addAvatars(scene, disc);
    addTimer(scene, disc);
    addBurst(scene);
    addCardsAndMoney(scene);
}
