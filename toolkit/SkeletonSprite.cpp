#include "toolkit/SkeletonSprite.h"

#include "engine/core/EventLog.h"
#include "engine/io/TextureCache.h"
#include "engine/skeleton/SkeletonAnimation.h"

SkeletonSprite* SkeletonSprite::create(const char* file, stage::SkeletonAnimation* skeleton) {
    auto* sprite = new SkeletonSprite(skeleton);
    stage::Texture2D* texture = stage::TextureCache::instance().addImage(file ? file : "");
    if (!sprite->initWithTexture(texture)) {
        delete sprite;
        return nullptr;
    }
    sprite->scheduleUpdate();
    sprite->autorelease();
    if (skeleton) {
        skeleton->addChild(sprite);
    } else {
        stage::logError("SkeletonSprite", std::string(file ? file : "") + " has no skeleton to follow");
    }
    return sprite;
}

void SkeletonSprite::AttachBone(const std::string& name, float offsetX, float offsetY) {
    m_boneName = name;
    m_bone = m_skeleton ? m_skeleton->findBone(name) : nullptr;
    m_offsetX = offsetX;
    m_offsetY = offsetY;
}

void SkeletonSprite::SetOffsetPosition(float x, float y) {
    m_offsetX = x;
    m_offsetY = y;
}

void SkeletonSprite::update(float) {
    if (!m_boneName || !m_bone) return;
    // The bone lives in the skeleton, which only outlives us while it is our parent.
    if (getParent() != m_skeleton) return;
    if (m_updateScaling) {
        // The axes cross: the picture's width follows the bone's y scale.
        setScaleX(m_bone->getScaleY() + m_offsetScaleY);
        setScaleY(m_bone->getScaleX() + m_offsetScaleX);
    }
    // Bones turn counter-clockwise, nodes clockwise.
    if (m_updateRotation) setRotation(m_offsetRotation - m_bone->getRotation());
    if (m_updatePosition) setPosition(m_bone->getWorldX() + m_offsetX, m_bone->getWorldY() + m_offsetY);
}
