/*
 * Deletes or replaces the cell array only while the info owns it.
 */
#include "engine/nodes/CCTMXLayerInfo.h"

CCTMXLayerInfo::~CCTMXLayerInfo() {
    if (ownTiles_) delete[] tiles_;
}

void CCTMXLayerInfo::setTiles(uint32_t* tiles) {
    if (ownTiles_ && tiles_ != tiles) delete[] tiles_;
    tiles_ = tiles;
}
