#include "game/screens/level/mainSceneGround.h"

#include "platform/foundation/Log.h"

mainSceneGround* mainSceneGround::node() { return createAutoreleased<mainSceneGround>(); }

mainSceneGround::~mainSceneGround() { systemLog("mainSceneGround dealloc"); }
