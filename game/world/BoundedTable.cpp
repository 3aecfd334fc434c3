/*
 * Writes the single log line of a table that refused an append.
 */
#include "game/world/BoundedTable.h"

#include "platform/foundation/Log.h"

void logBoundedTableFull(const char* name, int capacity) {
    systemLog("%s: table full at %d entries, further entries dropped", name, capacity);
}
