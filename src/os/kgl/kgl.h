// Our OpenGL 1.1 + GLU subset, drawn with OpenGL ES 2.0 calls (what WebGL offers): immediate
// mode, matrix stacks, fixed-function lighting with colour material, sphere-map texture
// generation, texture environments, display lists, mipmaps built as GLU builds them.
//
// The entry points carry the GL names inside namespace kgl, so that one process can hold this
// layer and a real libGL side by side (the native tests draw the same calls through both).
// The browser build maps the C names onto these (kgl_entry.cpp). This header declares no ES
// function: ES and GL 1.1 share names such as glEnable, and the ES ones stay inside the layer.
//
// Not provided (the game uses none of them): vertex arrays, fog, alpha test, stencil, accumulation
// and selection buffers, polygon modes other than GL_FILL, texture generation modes other than
// GL_SPHERE_MAP, evaluators, raster positions and glDrawPixels.
#pragma once

#include <cstddef>

// The GL types, with the widths every GL header gives them (repeating a typedef is allowed).
typedef unsigned int GLenum;
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef void GLvoid;
typedef signed char GLbyte;
typedef short GLshort;
typedef int GLint;
typedef unsigned char GLubyte;
typedef unsigned short GLushort;
typedef unsigned int GLuint;
typedef int GLsizei;
typedef float GLfloat;
typedef float GLclampf;
typedef double GLdouble;
typedef double GLclampd;

#include "kgl_enums.h"
#include "kgl_enums_light_texture.h"

// Every entry point: X(return type, name, (parameters), (arguments)).
#define KGL_FUNCTIONS(X)                                                                       \
    X(void, glBegin, (GLenum mode), (mode))                                                    \
    X(void, glEnd, (), ())                                                                     \
    X(void, glVertex2f, (GLfloat x, GLfloat y), (x, y))                                        \
    X(void, glVertex2i, (GLint x, GLint y), (x, y))                                            \
    X(void, glVertex2d, (GLdouble x, GLdouble y), (x, y))                                      \
    X(void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                          \
    X(void, glVertex3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))                       \
    X(void, glVertex3i, (GLint x, GLint y, GLint z), (x, y, z))                                \
    X(void, glVertex3fv, (const GLfloat* v), (v))                                              \
    X(void, glVertex4f, (GLfloat x, GLfloat y, GLfloat z, GLfloat w), (x, y, z, w))            \
    X(void, glNormal3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                          \
    X(void, glNormal3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))                       \
    X(void, glNormal3fv, (const GLfloat* v), (v))                                              \
    X(void, glTexCoord2f, (GLfloat s, GLfloat t), (s, t))                                      \
    X(void, glTexCoord2d, (GLdouble s, GLdouble t), (s, t))                                    \
    X(void, glTexCoord2i, (GLint s, GLint t), (s, t))                                          \
    X(void, glTexCoord2fv, (const GLfloat* v), (v))                                            \
    X(void, glColor3f, (GLfloat r, GLfloat g, GLfloat b), (r, g, b))                           \
    X(void, glColor3d, (GLdouble r, GLdouble g, GLdouble b), (r, g, b))                        \
    X(void, glColor3fv, (const GLfloat* v), (v))                                               \
    X(void, glColor3ub, (GLubyte r, GLubyte g, GLubyte b), (r, g, b))                          \
    X(void, glColor4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))             \
    X(void, glColor4fv, (const GLfloat* v), (v))                                               \
    X(void, glColor4ub, (GLubyte r, GLubyte g, GLubyte b, GLubyte a), (r, g, b, a))            \
    X(void, glMatrixMode, (GLenum mode), (mode))                                               \
    X(void, glLoadIdentity, (), ())                                                            \
    X(void, glPushMatrix, (), ())                                                              \
    X(void, glPopMatrix, (), ())                                                               \
    X(void, glLoadMatrixf, (const GLfloat* m), (m))                                            \
    X(void, glLoadMatrixd, (const GLdouble* m), (m))                                           \
    X(void, glMultMatrixf, (const GLfloat* m), (m))                                            \
    X(void, glMultMatrixd, (const GLdouble* m), (m))                                           \
    X(void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                        \
    X(void, glTranslated, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))                     \
    X(void, glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z))     \
    X(void, glRotated, (GLdouble angle, GLdouble x, GLdouble y, GLdouble z), (angle, x, y, z)) \
    X(void, glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                            \
    X(void, glScaled, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))                         \
    X(void, glOrtho,                                                                           \
      (GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f),                \
      (l, r, b, t, n, f))                                                                      \
    X(void, glFrustum,                                                                         \
      (GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f),                \
      (l, r, b, t, n, f))                                                                      \
    X(void, glEnable, (GLenum cap), (cap))                                                     \
    X(void, glDisable, (GLenum cap), (cap))                                                    \
    X(GLboolean, glIsEnabled, (GLenum cap), (cap))                                             \
    X(void, glShadeModel, (GLenum mode), (mode))                                               \
    X(void, glHint, (GLenum target, GLenum mode), (target, mode))                              \
    X(void, glDepthFunc, (GLenum func), (func))                                                \
    X(void, glDepthMask, (GLboolean flag), (flag))                                             \
    X(void, glClearDepth, (GLclampd depth), (depth))                                           \
    X(void, glClearColor, (GLclampf r, GLclampf g, GLclampf b, GLclampf a), (r, g, b, a))      \
    X(void, glClear, (GLbitfield mask), (mask))                                                \
    X(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))                 \
    X(void, glCullFace, (GLenum mode), (mode))                                                 \
    X(void, glFrontFace, (GLenum mode), (mode))                                                \
    X(void, glPolygonMode, (GLenum face, GLenum mode), (face, mode))                           \
    X(void, glLineWidth, (GLfloat width), (width))                                             \
    X(void, glColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a))   \
    X(void, glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))                \
    X(void, glScissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))                 \
    X(void, glReadBuffer, (GLenum mode), (mode))                                               \
    X(void, glDrawBuffer, (GLenum mode), (mode))                                               \
    X(void, glFlush, (), ())                                                                   \
    X(void, glFinish, (), ())                                                                  \
    X(GLenum, glGetError, (), ())                                                              \
    X(void, glGetIntegerv, (GLenum pname, GLint* params), (pname, params))                     \
    X(void, glGetFloatv, (GLenum pname, GLfloat* params), (pname, params))                     \
    X(void, glGetBooleanv, (GLenum pname, GLboolean* params), (pname, params))                 \
    X(const GLubyte*, glGetString, (GLenum name), (name))                                      \
    X(void, glPixelStorei, (GLenum pname, GLint param), (pname, param))                        \
    X(void, glReadPixels,                                                                      \
      (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, GLvoid* pixels),    \
      (x, y, w, h, format, type, pixels))                                                      \
    X(void, glLightf, (GLenum light, GLenum pname, GLfloat param), (light, pname, param))      \
    X(void, glLighti, (GLenum light, GLenum pname, GLint param), (light, pname, param))        \
    X(void, glLightfv, (GLenum light, GLenum pname, const GLfloat* params),                    \
      (light, pname, params))                                                                  \
    X(void, glGetLightfv, (GLenum light, GLenum pname, GLfloat* params), (light, pname, params)) \
    X(void, glLightModelf, (GLenum pname, GLfloat param), (pname, param))                      \
    X(void, glLightModeli, (GLenum pname, GLint param), (pname, param))                        \
    X(void, glLightModelfv, (GLenum pname, const GLfloat* params), (pname, params))            \
    X(void, glMaterialf, (GLenum face, GLenum pname, GLfloat param), (face, pname, param))     \
    X(void, glMateriali, (GLenum face, GLenum pname, GLint param), (face, pname, param))       \
    X(void, glMaterialfv, (GLenum face, GLenum pname, const GLfloat* params),                  \
      (face, pname, params))                                                                   \
    X(void, glGetMaterialfv, (GLenum face, GLenum pname, GLfloat* params), (face, pname, params)) \
    X(void, glColorMaterial, (GLenum face, GLenum mode), (face, mode))                         \
    X(void, glGenTextures, (GLsizei n, GLuint* textures), (n, textures))                       \
    X(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))              \
    X(void, glBindTexture, (GLenum target, GLuint texture), (target, texture))                 \
    X(GLboolean, glIsTexture, (GLuint texture), (texture))                                     \
    X(void, glTexImage2D,                                                                      \
      (GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h, GLint border,   \
       GLenum format, GLenum type, const GLvoid* pixels),                                      \
      (target, level, internalFormat, w, h, border, format, type, pixels))                     \
    X(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param)) \
    X(void, glTexParameterf, (GLenum target, GLenum pname, GLfloat param),                     \
      (target, pname, param))                                                                  \
    X(void, glTexEnvi, (GLenum target, GLenum pname, GLint param), (target, pname, param))     \
    X(void, glTexEnvf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param))   \
    X(void, glTexEnvfv, (GLenum target, GLenum pname, const GLfloat* params),                  \
      (target, pname, params))                                                                 \
    X(void, glTexGeni, (GLenum coord, GLenum pname, GLint param), (coord, pname, param))       \
    X(GLuint, glGenLists, (GLsizei range), (range))                                            \
    X(void, glDeleteLists, (GLuint list, GLsizei range), (list, range))                        \
    X(GLboolean, glIsList, (GLuint list), (list))                                              \
    X(void, glNewList, (GLuint list, GLenum mode), (list, mode))                               \
    X(void, glEndList, (), ())                                                                 \
    X(void, glCallList, (GLuint list), (list))                                                 \
    X(void, glCallLists, (GLsizei n, GLenum type, const GLvoid* lists), (n, type, lists))      \
    X(void, glListBase, (GLuint base), (base))                                                 \
    X(void, gluPerspective, (GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar),   \
      (fovy, aspect, zNear, zFar))                                                             \
    X(void, gluLookAt,                                                                         \
      (GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY,        \
       GLdouble centreZ, GLdouble upX, GLdouble upY, GLdouble upZ),                            \
      (eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ))                            \
    X(void, gluOrtho2D, (GLdouble l, GLdouble r, GLdouble b, GLdouble t), (l, r, b, t))        \
    X(GLint, gluBuild2DMipmaps,                                                                \
      (GLenum target, GLint internalFormat, GLsizei w, GLsizei h, GLenum format, GLenum type,  \
       const void* data),                                                                      \
      (target, internalFormat, w, h, format, type, data))                                      \
    X(GLint, gluScaleImage,                                                                    \
      (GLenum format, GLsizei wIn, GLsizei hIn, GLenum typeIn, const void* dataIn,             \
       GLsizei wOut, GLsizei hOut, GLenum typeOut, GLvoid* dataOut),                           \
      (format, wIn, hIn, typeIn, dataIn, wOut, hOut, typeOut, dataOut))

namespace kgl {

#define KGL_DECLARE(ret, name, params, args) ret name params;
KGL_FUNCTIONS(KGL_DECLARE)
#undef KGL_DECLARE

// The layer's state for one ES context. Create it with that ES context current, and make it
// current whenever the ES context is.
struct Context;
Context* createContext();
void makeCurrent(Context* context);
// With esCurrent false its ES context is current nowhere: only the layer's state goes, the
// ES objects go with the ES context.
void destroyContext(Context* context, bool esCurrent = true);
// For a program with one GL context: the layer's context is made by the first GL call made
// while glContextCurrent() answers true. Calls before that find no context and do nothing, as
// GL calls without a current context do on Windows.
void createContextOnFirstUse(bool (*glContextCurrent)());
// True when the layer has a current context (making it first, as above, when it may).
bool contextCurrent();
// The ES context under `context` was lost and is back empty (a browser gives a WebGL context
// back so after a GPU reset): with it current, makes the layer's program, buffer and textures
// again from what the layer keeps, and gives ES back its state. The program goes on drawing
// as before, without knowing.
void restoreContext(Context* context);

}  // namespace kgl
