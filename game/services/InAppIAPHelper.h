#pragma once
// The game's store-purchase handler: the handler for the six coin packs, one
// for the process, made on first use.

#include "game/services/IAPHelper.h"

class InAppIAPHelper : public IAPHelper {
public:
    static InAppIAPHelper* sharedHelper();
    // Drops the shared handler (it stops observing the store); the next
    // sharedHelper makes a new one that reads the saved flags again.
    static void purgeSharedHelper();

    const char* className() const override { return "InAppIAPHelper"; }
    // The handler for the six coin packs.
    bool init() override;
};
