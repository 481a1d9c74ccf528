/*
 * Implements counted ownership and the pool that postpones a release. Calling autorelease leaves
 * the count alone, and drain later gives one release for each time the object was added, so adding
 * it twice needs two references.
 */
#include "engine/core/Ref.h"

#include <algorithm>
#include <cassert>

#include "engine/core/AutoreleasePool.h"

namespace stage {

Ref::~Ref() = default;

void Ref::retain() {
    ++m_refCount;
}

void Ref::release() {
    assert(m_refCount > 0);
    // The object may be gone after this, so nothing may touch a member past it.
    if (--m_refCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    m_objects.push_back(object);
}

void AutoreleasePool::drain() {
    // Releasing may destroy objects whose destructors autorelease others; those
    // wait for the next drain.
    std::vector<Ref*> objects;
    objects.swap(m_objects);
    for (Ref* o : objects) o->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace stage
