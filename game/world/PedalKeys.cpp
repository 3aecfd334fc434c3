/*
 * A single process-wide reader lives in a function-local static; reading with none installed gives
 * no key held.
 */
#include "game/world/PedalKeys.h"

#include <utility>

namespace {

PedalKeyReader& installedReader() {
    static PedalKeyReader reader;
    return reader;
}

}  // namespace

void setPedalKeyReader(PedalKeyReader reader) { installedReader() = std::move(reader); }

PedalKeys readPedalKeys() { return installedReader() ? installedReader()() : PedalKeys{}; }
