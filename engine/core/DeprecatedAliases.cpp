// Older class-level names that reach the director's objects.

#include "engine/core/CCActionManager.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScheduler.h"
#include "engine/core/CCTouchDispatcher.h"

// Each alias returns the director's own object, so the old and new names reach the same scheduler,
// action manager or touch dispatcher.
CCScheduler* CCScheduler::sharedScheduler() { return CCDirector::sharedDirector()->scheduler(); }

CCActionManager* CCActionManager::sharedManager() { return CCDirector::sharedDirector()->actionManager(); }

CCTouchDispatcher* CCTouchDispatcher::sharedDispatcher() { return CCDirector::sharedDirector()->touchDispatcher(); }
