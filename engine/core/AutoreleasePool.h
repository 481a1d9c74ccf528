#pragma once
#include <vector>

namespace stage {
class Ref;

// Objects handed over by autorelease() are released once when the pool is
// drained, which the director does at the end of every frame.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object);
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
};

}  // namespace stage
