#pragma once

namespace stage {

// The second half of every create(): init, then auto-release; none (and the
// object deleted) when init fails.
//     static X* create() { return finishCreate(new X()); }
template <class T>
T* finishCreate(T* object) {
    if (!object->init()) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// The same with another initialiser: `init(object)` says whether it took.
//     return finishCreate(new Sprite(), [&](Sprite* s) { return s->initWithFile(file); });
template <class T, class Init>
T* finishCreate(T* object, Init init) {
    if (!init(object)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// For objects that have nothing to initialise: handed to the pool as they are.
template <class T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

}  // namespace stage
