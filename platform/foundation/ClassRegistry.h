#pragma once
// Classes looked up by name at run time (the level classes, for example).
// Registration is explicit: each library calls its own register function at
// start-up, since static initialisers in static libraries may never run.

#include <functional>
#include <string>

#include "platform/foundation/Object.h"

using ClassFactory = std::function<Ref<Object>()>;  // answers a new object

void registerClass(const std::string& name, ClassFactory factory);
// The factory registered under a name, or an empty function when there is none.
ClassFactory classNamed(const std::string& name);
