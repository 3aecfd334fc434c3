#include "platform/linux/gl/GLFunctions.h"

#include "platform/foundation/Log.h"

GLFunctions& gl() {
    static GLFunctions table;
    return table;
}

bool loadGLFunctions(GLProcLookup lookup) {
    GLFunctions& table = gl();
    bool complete = true;
#define KESTROVA_GL_LOAD_CORE(ret, name, args)                                             \
    table.name = reinterpret_cast<ret (GL_APIENTRY*) args>(lookup("gl" #name));          \
    if (!table.name) {                                                                     \
        systemLog("zandrel: OpenGL entry point gl%s is missing", #name);                  \
        complete = false;                                                                  \
    }
#define KESTROVA_GL_LOAD_EXTENSION(ret, name, args) \
    table.name = reinterpret_cast<ret (GL_APIENTRY*) args>(lookup("gl" #name));
    KESTROVA_GL_CORE_FUNCTIONS(KESTROVA_GL_LOAD_CORE)
    KESTROVA_GL_EXTENSION_FUNCTIONS(KESTROVA_GL_LOAD_EXTENSION)
#undef KESTROVA_GL_LOAD_CORE
#undef KESTROVA_GL_LOAD_EXTENSION
    return complete;
}
