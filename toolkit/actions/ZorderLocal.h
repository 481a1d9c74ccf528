#pragma once
#include "engine/actions/ActionInterval.h"

// Changes the local z-order of the node that runs it, at its start, so a
// sequence can lift or lower an object at the right moment. Takes no time.
class ZorderLocal : public stage::ActionInterval {
public:
    static ZorderLocal* create(const unsigned int& z);
    void startWithTarget(stage::Node* target) override;
    ZorderLocal* clone() const override;

private:
    explicit ZorderLocal(unsigned int z) : stage::ActionInterval(0), m_z(z) {}
    unsigned int m_z;
};
