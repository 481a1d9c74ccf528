#pragma once
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"

// The listeners a screen (menu, popup or activity) registers on itself, bound
// to its own handlers. The screen is their scene-graph node, so they leave
// with it.

// The back key to the screen's onKeyReleased, added switched off: no screen
// answers the key in its first second (each switches it on itself).
template <class Screen>
stage::EventListenerKeyboard* addKeyListener(Screen* screen) {
    stage::EventListenerKeyboard* listener = stage::EventListenerKeyboard::create();
    listener->onKeyReleased = [screen](stage::KeyCode k, stage::Event* e) { screen->onKeyReleased(k, e); };
    stage::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                 screen);
    listener->setEnabled(false);
    return listener;
}

// One finger at a time to the screen's onTouchesBegan, onTouchesMoved and
// onTouchesEnded, not swallowing: what lies below still gets the touch.
template <class Screen>
stage::EventListenerTouchOneByOne* addTouchListener(Screen* screen) {
    stage::EventListenerTouchOneByOne* listener = stage::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [screen](stage::Touch* t, stage::Event* e) {
        return screen->onTouchesBegan(t, e);
    };
    listener->onTouchMoved = [screen](stage::Touch* t, stage::Event* e) { screen->onTouchesMoved(t, e); };
    listener->onTouchEnded = [screen](stage::Touch* t, stage::Event* e) { screen->onTouchesEnded(t, e); };
    stage::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                 screen);
    return listener;
}
