/*
 * Two X-macro lists name each entry by its return type, its name without the gl prefix and its
 * parenthesised parameter list. GLFunctions expands them into null-initialised function-pointer
 * fields, and GLFunctions.cpp expands the same lists into lookups of the prefixed name and, in
 * checked builds, into one wrapper per entry. Adding a line to a list therefore gives a field, a
 * lookup and a wrapper together. Which list holds an entry decides whether its absence makes
 * loadGLFunctions answer false. Whether calls are checked is fixed when GLFunctions.cpp is
 * compiled, and GLErrorsExpected only changes what the wrappers do, through a per-thread count.
 */
#pragma once
// Every GL call of the engine goes through one table of function pointers, so
// that tests can count or intercept calls (for example to show that the state
// cache skips redundant ones) and so that extension entry points are looked up
// once. Call sites read `gl().DrawArrays(...)`.
//
// The table is filled by loadGLFunctions() once a context is current. Core
// OpenGL ES 2.0 entries must all be present; the extension entries below them
// are null when the driver lacks them.
//
// A build with KESTROVA_GL_CHECKS on fills the table with checked entries:
// each calls the driver, then glGetError, and a GL error ends the process
// with a line naming the entry. GetError itself is left unchecked, so code
// that reads errors on purpose still can (inside a GLErrorsExpected scope).

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

// Each name is pasted after "gl" for the lookup, so ActiveTexture is looked up as glActiveTexture;
// it must be the exact entry name less that prefix. The parenthesised parameters are used verbatim
// as the parameter list of the field, of the cast in the loader and of the checked wrapper, so
// they must match the driver's declaration. When a core entry is missing, loadGLFunctions logs its
// name and answers false, but the entries it did find are still copied into gl(). In a checked
// build, wrapping is skipped altogether when GetError itself is missing.
#define KESTROVA_GL_CORE_FUNCTIONS(X) \
    X(void, ActiveTexture, (GLenum texture)) \
    X(void, AttachShader, (GLuint program, GLuint shader)) \
    X(void, BindAttribLocation, (GLuint program, GLuint index, const GLchar *name)) \
    X(void, BindBuffer, (GLenum target, GLuint buffer)) \
    X(void, BindFramebuffer, (GLenum target, GLuint framebuffer)) \
    X(void, BindRenderbuffer, (GLenum target, GLuint renderbuffer)) \
    X(void, BindTexture, (GLenum target, GLuint texture)) \
    X(void, BlendColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)) \
    X(void, BlendEquation, (GLenum mode)) \
    X(void, BlendEquationSeparate, (GLenum modeRGB, GLenum modeAlpha)) \
    X(void, BlendFunc, (GLenum sfactor, GLenum dfactor)) \
    X(void, BlendFuncSeparate, (GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha)) \
    X(void, BufferData, (GLenum target, GLsizeiptr size, const void *data, GLenum usage)) \
    X(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void *data)) \
    X(GLenum, CheckFramebufferStatus, (GLenum target)) \
    X(void, Clear, (GLbitfield mask)) \
    X(void, ClearColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)) \
    X(void, ClearDepthf, (GLfloat d)) \
    X(void, ClearStencil, (GLint s)) \
    X(void, ColorMask, (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha)) \
    X(void, CompileShader, (GLuint shader)) \
    X(void, CompressedTexImage2D, (GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLint border, GLsizei imageSize, const void *data)) \
    X(void, CompressedTexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLsizei imageSize, const void *data)) \
    X(void, CopyTexImage2D, (GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width, GLsizei height, GLint border)) \
    X(void, CopyTexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height)) \
    X(GLuint, CreateProgram, (void)) \
    X(GLuint, CreateShader, (GLenum type)) \
    X(void, CullFace, (GLenum mode)) \
    X(void, DeleteBuffers, (GLsizei n, const GLuint *buffers)) \
    X(void, DeleteFramebuffers, (GLsizei n, const GLuint *framebuffers)) \
    X(void, DeleteProgram, (GLuint program)) \
    X(void, DeleteRenderbuffers, (GLsizei n, const GLuint *renderbuffers)) \
    X(void, DeleteShader, (GLuint shader)) \
    X(void, DeleteTextures, (GLsizei n, const GLuint *textures)) \
    X(void, DepthFunc, (GLenum func)) \
    X(void, DepthMask, (GLboolean flag)) \
    X(void, DepthRangef, (GLfloat n, GLfloat f)) \
    X(void, DetachShader, (GLuint program, GLuint shader)) \
    X(void, Disable, (GLenum cap)) \
    X(void, DisableVertexAttribArray, (GLuint index)) \
    X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count)) \
    X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void *indices)) \
    X(void, Enable, (GLenum cap)) \
    X(void, EnableVertexAttribArray, (GLuint index)) \
    X(void, Finish, (void)) \
    X(void, Flush, (void)) \
    X(void, FramebufferRenderbuffer, (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer)) \
    X(void, FramebufferTexture2D, (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level)) \
    X(void, FrontFace, (GLenum mode)) \
    X(void, GenBuffers, (GLsizei n, GLuint *buffers)) \
    X(void, GenerateMipmap, (GLenum target)) \
    X(void, GenFramebuffers, (GLsizei n, GLuint *framebuffers)) \
    X(void, GenRenderbuffers, (GLsizei n, GLuint *renderbuffers)) \
    X(void, GenTextures, (GLsizei n, GLuint *textures)) \
    X(void, GetActiveAttrib, (GLuint program, GLuint index, GLsizei bufSize, GLsizei *length, GLint *size, GLenum *type, GLchar *name)) \
    X(void, GetActiveUniform, (GLuint program, GLuint index, GLsizei bufSize, GLsizei *length, GLint *size, GLenum *type, GLchar *name)) \
    X(void, GetAttachedShaders, (GLuint program, GLsizei maxCount, GLsizei *count, GLuint *shaders)) \
    X(GLint, GetAttribLocation, (GLuint program, const GLchar *name)) \
    X(void, GetBooleanv, (GLenum pname, GLboolean *data)) \
    X(void, GetBufferParameteriv, (GLenum target, GLenum pname, GLint *params)) \
    X(GLenum, GetError, (void)) \
    X(void, GetFloatv, (GLenum pname, GLfloat *data)) \
    X(void, GetFramebufferAttachmentParameteriv, (GLenum target, GLenum attachment, GLenum pname, GLint *params)) \
    X(void, GetIntegerv, (GLenum pname, GLint *data)) \
    X(void, GetProgramiv, (GLuint program, GLenum pname, GLint *params)) \
    X(void, GetProgramInfoLog, (GLuint program, GLsizei bufSize, GLsizei *length, GLchar *infoLog)) \
    X(void, GetRenderbufferParameteriv, (GLenum target, GLenum pname, GLint *params)) \
    X(void, GetShaderiv, (GLuint shader, GLenum pname, GLint *params)) \
    X(void, GetShaderInfoLog, (GLuint shader, GLsizei bufSize, GLsizei *length, GLchar *infoLog)) \
    X(void, GetShaderPrecisionFormat, (GLenum shadertype, GLenum precisiontype, GLint *range, GLint *precision)) \
    X(void, GetShaderSource, (GLuint shader, GLsizei bufSize, GLsizei *length, GLchar *source)) \
    X(const GLubyte *, GetString, (GLenum name)) \
    X(void, GetTexParameterfv, (GLenum target, GLenum pname, GLfloat *params)) \
    X(void, GetTexParameteriv, (GLenum target, GLenum pname, GLint *params)) \
    X(void, GetUniformfv, (GLuint program, GLint location, GLfloat *params)) \
    X(void, GetUniformiv, (GLuint program, GLint location, GLint *params)) \
    X(GLint, GetUniformLocation, (GLuint program, const GLchar *name)) \
    X(void, GetVertexAttribfv, (GLuint index, GLenum pname, GLfloat *params)) \
    X(void, GetVertexAttribiv, (GLuint index, GLenum pname, GLint *params)) \
    X(void, GetVertexAttribPointerv, (GLuint index, GLenum pname, void **pointer)) \
    X(void, Hint, (GLenum target, GLenum mode)) \
    X(GLboolean, IsBuffer, (GLuint buffer)) \
    X(GLboolean, IsEnabled, (GLenum cap)) \
    X(GLboolean, IsFramebuffer, (GLuint framebuffer)) \
    X(GLboolean, IsProgram, (GLuint program)) \
    X(GLboolean, IsRenderbuffer, (GLuint renderbuffer)) \
    X(GLboolean, IsShader, (GLuint shader)) \
    X(GLboolean, IsTexture, (GLuint texture)) \
    X(void, LineWidth, (GLfloat width)) \
    X(void, LinkProgram, (GLuint program)) \
    X(void, PixelStorei, (GLenum pname, GLint param)) \
    X(void, PolygonOffset, (GLfloat factor, GLfloat units)) \
    X(void, ReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void *pixels)) \
    X(void, ReleaseShaderCompiler, (void)) \
    X(void, RenderbufferStorage, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height)) \
    X(void, SampleCoverage, (GLfloat value, GLboolean invert)) \
    X(void, Scissor, (GLint x, GLint y, GLsizei width, GLsizei height)) \
    X(void, ShaderBinary, (GLsizei count, const GLuint *shaders, GLenum binaryFormat, const void *binary, GLsizei length)) \
    X(void, ShaderSource, (GLuint shader, GLsizei count, const GLchar *const*string, const GLint *length)) \
    X(void, StencilFunc, (GLenum func, GLint ref, GLuint mask)) \
    X(void, StencilFuncSeparate, (GLenum face, GLenum func, GLint ref, GLuint mask)) \
    X(void, StencilMask, (GLuint mask)) \
    X(void, StencilMaskSeparate, (GLenum face, GLuint mask)) \
    X(void, StencilOp, (GLenum fail, GLenum zfail, GLenum zpass)) \
    X(void, StencilOpSeparate, (GLenum face, GLenum sfail, GLenum dpfail, GLenum dppass)) \
    X(void, TexImage2D, (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const void *pixels)) \
    X(void, TexParameterf, (GLenum target, GLenum pname, GLfloat param)) \
    X(void, TexParameterfv, (GLenum target, GLenum pname, const GLfloat *params)) \
    X(void, TexParameteri, (GLenum target, GLenum pname, GLint param)) \
    X(void, TexParameteriv, (GLenum target, GLenum pname, const GLint *params)) \
    X(void, TexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLenum type, const void *pixels)) \
    X(void, Uniform1f, (GLint location, GLfloat v0)) \
    X(void, Uniform1fv, (GLint location, GLsizei count, const GLfloat *value)) \
    X(void, Uniform1i, (GLint location, GLint v0)) \
    X(void, Uniform1iv, (GLint location, GLsizei count, const GLint *value)) \
    X(void, Uniform2f, (GLint location, GLfloat v0, GLfloat v1)) \
    X(void, Uniform2fv, (GLint location, GLsizei count, const GLfloat *value)) \
    X(void, Uniform2i, (GLint location, GLint v0, GLint v1)) \
    X(void, Uniform2iv, (GLint location, GLsizei count, const GLint *value)) \
    X(void, Uniform3f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2)) \
    X(void, Uniform3fv, (GLint location, GLsizei count, const GLfloat *value)) \
    X(void, Uniform3i, (GLint location, GLint v0, GLint v1, GLint v2)) \
    X(void, Uniform3iv, (GLint location, GLsizei count, const GLint *value)) \
    X(void, Uniform4f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3)) \
    X(void, Uniform4fv, (GLint location, GLsizei count, const GLfloat *value)) \
    X(void, Uniform4i, (GLint location, GLint v0, GLint v1, GLint v2, GLint v3)) \
    X(void, Uniform4iv, (GLint location, GLsizei count, const GLint *value)) \
    X(void, UniformMatrix2fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value)) \
    X(void, UniformMatrix3fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value)) \
    X(void, UniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value)) \
    X(void, UseProgram, (GLuint program)) \
    X(void, ValidateProgram, (GLuint program)) \
    X(void, VertexAttrib1f, (GLuint index, GLfloat x)) \
    X(void, VertexAttrib1fv, (GLuint index, const GLfloat *v)) \
    X(void, VertexAttrib2f, (GLuint index, GLfloat x, GLfloat y)) \
    X(void, VertexAttrib2fv, (GLuint index, const GLfloat *v)) \
    X(void, VertexAttrib3f, (GLuint index, GLfloat x, GLfloat y, GLfloat z)) \
    X(void, VertexAttrib3fv, (GLuint index, const GLfloat *v)) \
    X(void, VertexAttrib4f, (GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w)) \
    X(void, VertexAttrib4fv, (GLuint index, const GLfloat *v)) \
    X(void, VertexAttribPointer, (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void *pointer)) \
    X(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height))

// These entries are looked up the same way, suffix included, as in glGenVertexArraysOES. A missing
// one is neither logged nor counted against loadGLFunctions; its field stays null, so callers must
// test the field before calling through it. BlitFramebuffer, RenderbufferStorageMultisample and
// ReadBuffer carry no suffix and are looked up under those plain names. In checked builds a null
// entry is not wrapped and stays null.
#define KESTROVA_GL_EXTENSION_FUNCTIONS(X) \
    X(void, GenVertexArraysOES, (GLsizei n, GLuint *arrays)) \
    X(void, BindVertexArrayOES, (GLuint array)) \
    X(void, DeleteVertexArraysOES, (GLsizei n, const GLuint *arrays)) \
    X(void *, MapBufferOES, (GLenum target, GLenum access)) \
    X(GLboolean, UnmapBufferOES, (GLenum target)) \
    X(void, DiscardFramebufferEXT, (GLenum target, GLsizei numAttachments, const GLenum *attachments)) \
    X(void, BlitFramebuffer, (GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter)) \
    X(void, RenderbufferStorageMultisample, (GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height)) \
    X(void, ReadBuffer, (GLenum src))

// A plain aggregate of pointers, one per list line in list order, with core entries first. Being
// copyable is what lets the loader build a table aside and assign it to gl() in one step. It also
// lets a test save an entry, overwrite it with a counting function and put the saved one back. A
// default-built table has every entry null, so loadGLFunctions must have run, with a context
// current, before any call through gl().
struct GLFunctions {
// For X(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height)) this yields void
// (GL_APIENTRY* Viewport)(GLint x, GLint y, GLsizei width, GLsizei height) = nullptr; GL_APIENTRY
// gives the pointer the driver's calling convention, which the checked wrappers share.
#define KESTROVA_GL_FIELD(ret, name, args) ret (GL_APIENTRY* name) args = nullptr;
    KESTROVA_GL_CORE_FUNCTIONS(KESTROVA_GL_FIELD)
    KESTROVA_GL_EXTENSION_FUNCTIONS(KESTROVA_GL_FIELD)
#undef KESTROVA_GL_FIELD
};

// The process-wide table. Tests may overwrite single entries and put them back.
GLFunctions& gl();

using GLProcLookup = void* (*)(const char* name);
// Fills the table through the given lookup (eglGetProcAddress or
// SDL_GL_GetProcAddress). Answers false, naming the entry in the log, when a
// core entry is missing.
bool loadGLFunctions(GLProcLookup lookup);

// Whether this build checks every GL call (KESTROVA_GL_CHECKS).
bool glCallsChecked();

// While one lives, the checked entries called on this thread leave GL errors
// for the caller to read with GetError instead of ending the process: for
// the few places that handle a failing call (an upload the driver refuses).
class GLErrorsExpected {
public:
    // Raises this thread's count; while it is above zero, the checked entries skip their GetError
    // call. An error raised inside the scope and not read there stays set in GL, so the next
    // checked call after the scope ends reports it under its own name.
    GLErrorsExpected();
    // Lowers the count. Scopes nest, so with two alive the checks resume only when both have
    // ended. Construct and destroy on one thread, since the count is per thread.
    ~GLErrorsExpected();
    // Copying is deleted because a copy would lower the count once more in its destructor without
    // ever having raised it.
    GLErrorsExpected(const GLErrorsExpected&) = delete;
    // Assignment is deleted with it, keeping each object tied to exactly one increment and one
    // decrement.
    GLErrorsExpected& operator=(const GLErrorsExpected&) = delete;
};
