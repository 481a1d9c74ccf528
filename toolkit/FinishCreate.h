#pragma once

// The second half of every create(): init, then auto-release; none (and the
// object deleted) when init fails. `static X* create() { return finishCreate(new X()); }`
template <class T>
T* finishCreate(T* object) {
    if (!object->init()) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}
