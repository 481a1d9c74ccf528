#pragma once

// What the food cupboard asks of the scene it is shown on: a plate of the
// chosen dish on the tray. The eating scene implements it; tests give the
// cupboard a stand-in.
class PlateReceiver {
public:
    virtual void addPlate(int category, int item) = 0;

protected:
    ~PlateReceiver() = default;
};
