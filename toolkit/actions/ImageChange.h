#pragma once
#include <string>

#include "engine/actions/ActionInterval.h"

// Swaps the image of the sprite that runs it after `delay` seconds. The swap
// itself runs on the sprite (a wait, then a one-frame animation of 0.1 s
// whose frame stays), so removing the sprite before the delay cancels it;
// the action lasts `delay`, so a sequence goes on when the image changes.
class ImageChange : public stage::ActionInterval {
public:
    static ImageChange* create(const std::string& file, float delay);
    void startWithTarget(stage::Node* target) override;
    ImageChange* clone() const override;

private:
    ImageChange(const std::string& file, float delay);
    std::string m_file;
};
