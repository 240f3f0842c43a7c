// Capabilities and the fixed per-fragment state: depth, blending, culling, clearing, the
// viewport and the buffers.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "kgl_internal.h"

namespace kgl::detail {

// Finds the stored flag of a capability that ES has no switch for, so the context is its only
// home. It gives null for other names, and the callers then go on to esFlag. The pointer leads
// into c, so setCapability can write through it.
bool* layerFlag(Context& c, GLenum cap) {
    switch (cap) {
        case GL_LIGHTING: return &c.lighting;
        case GL_COLOR_MATERIAL: return &c.colourMaterial;
        case GL_NORMALIZE: return &c.normalize;
        case GL_TEXTURE_2D: return &c.texture2D;
        case GL_TEXTURE_GEN_S: return &c.texGenS;
        case GL_TEXTURE_GEN_T: return &c.texGenT;
        // Smoothing of lines, points and polygons is a hint drivers may ignore; kept as state.
        case GL_LINE_SMOOTH: return &c.lineSmooth;
        case GL_POINT_SMOOTH: return &c.pointSmooth;
        case GL_POLYGON_SMOOTH: return &c.polygonSmooth;
        default: break;
    }
    // The light names are consecutive, so GL_LIGHT0 + 2 gives lights[2]. The upper bound keeps the
    // index below MAX_LIGHTS; a light name beyond it comes back as null and ends as
    // GL_INVALID_ENUM in the callers.
    if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + MAX_LIGHTS) return &c.lights[cap - GL_LIGHT0].enabled;
    return nullptr;
}

}  // namespace kgl::detail

namespace kgl {

using namespace detail;

namespace {

// These switches exist in ES too, and the flag is the layer's copy of what was sent. glIsEnabled
// answers from it without asking the driver, and restorePassedState sends it again to a new ES
// context.
bool* esFlag(Context& c, GLenum cap) {
    switch (cap) {
        case GL_CULL_FACE: return &c.cullFace;
        case GL_BLEND: return &c.blend;
        case GL_DEPTH_TEST: return &c.depthTest;
        case GL_SCISSOR_TEST: return &c.scissorTest;
        case GL_DITHER: return &c.dither;
        default: return nullptr;
    }
}

// Does the work of glEnable and glDisable when they run rather than being recorded. A layer flag
// is only stored, to be read at a later draw or query; an ES flag is stored and passed on, so that
// copy and driver agree.
void setCapability(GLenum cap, bool on) {
    if (refusedInsideBegin()) return;
    Context& c = context();
    // While colour material is on, the stored material is not touched by each new colour.
    // Switching it off must leave the last colour behind, so it is copied before the flag falls.
    // If the flag is already off nothing is copied, or a second glDisable would overwrite a
    // material set since.
    if (cap == GL_COLOR_MATERIAL && c.colourMaterial && !on) latchColourMaterial(c);
    if (bool* flag = layerFlag(c, cap)) {
        *flag = on;
        return;
    }
    if (bool* flag = esFlag(c, cap)) {
        *flag = on;
        on ? ES(glEnable)(cap) : ES(glDisable)(cap);
        return;
    }
    setError(GL_INVALID_ENUM);
}

}  // namespace

// The lambda holds the argument by value and calls this same function, so a replayed list goes
// through the same checks as a direct call.
void glEnable(GLenum cap) {
    if (compiled([=] { glEnable(cap); })) return;
    setCapability(cap, true);
}

void glDisable(GLenum cap) {
    if (compiled([=] { glDisable(cap); })) return;
    setCapability(cap, false);
}

// A query returns a value and so is never recorded: it is answered at once, even while a list is
// being compiled. Inside glBegin/glEnd it gives GL_FALSE and leaves an error.
GLboolean glIsEnabled(GLenum cap) {
    if (refusedInsideBegin()) return GL_FALSE;
    Context& c = context();
    if (bool* flag = layerFlag(c, cap)) return *flag ? GL_TRUE : GL_FALSE;
    if (bool* flag = esFlag(c, cap)) return *flag ? GL_TRUE : GL_FALSE;
    setError(GL_INVALID_ENUM);
    return GL_FALSE;
}

void glShadeModel(GLenum mode) {
    // Recording is tried before the checks, so a call that is only recorded raises its errors when
    // the list is run. The other state calls keep the same order.
    if (compiled([=] { glShadeModel(mode); }) || refusedInsideBegin()) return;
    if (mode != GL_FLAT && mode != GL_SMOOTH) return setError(GL_INVALID_ENUM);
    // Nothing goes to ES, which has no shade model: expand gets flat shading by copying one
    // vertex's values over the others.
    context().shadeModel = mode;
}

void glHint(GLenum target, GLenum mode) {
    if (compiled([=] { glHint(target, mode); }) || refusedInsideBegin()) return;
    if (mode != GL_DONT_CARE && mode != GL_FASTEST && mode != GL_NICEST)
        return setError(GL_INVALID_ENUM);
    Context& c = context();
    switch (target) {
        case GL_PERSPECTIVE_CORRECTION_HINT: c.perspectiveHint = mode; break;  // always correct
        case GL_LINE_SMOOTH_HINT: c.lineSmoothHint = mode; break;
        case GL_POINT_SMOOTH_HINT: c.pointSmoothHint = mode; break;
        case GL_POLYGON_SMOOTH_HINT: c.polygonSmoothHint = mode; break;
        case GL_FOG_HINT: c.fogHint = mode; break;
        default: setError(GL_INVALID_ENUM);
    }
}

// A bad value is not refused here but handed on, so that ES raises the error and glGetError passes
// it to the program.
void glDepthFunc(GLenum func) {
    if (compiled([=] { glDepthFunc(func); }) || refusedInsideBegin()) return;
    // The eight comparisons are consecutive from GL_NEVER to GL_ALWAYS, so a range test is enough.
    // Only a valid one is noted, because restorePassedState sends the note unchecked.
    if (func >= GL_NEVER && func <= GL_ALWAYS) context().passed.depthFunc = func;
    ES(glDepthFunc)(func);
}

void glDepthMask(GLboolean flag) {
    if (compiled([=] { glDepthMask(flag); }) || refusedInsideBegin()) return;
    // Any value but zero counts as true, so 7 is noted as GL_TRUE.
    context().passed.depthMask = flag ? GL_TRUE : GL_FALSE;
    ES(glDepthMask)(flag);
}

void glClearDepth(GLclampd depth) {
    if (compiled([=] { glClearDepth(depth); }) || refusedInsideBegin()) return;
    // ES takes the depth as a float, so it is clamped and then narrowed: 1.5 becomes 1 and -0.2
    // becomes 0.
    const float clamped = static_cast<float>(std::clamp(depth, 0.0, 1.0));
    context().passed.clearDepth = clamped;
    ES(glClearDepthf)(clamped);
}

void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    if (compiled([=] { glClearColor(r, g, b, a); }) || refusedInsideBegin()) return;
    auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    // The note holds the clamped colour, so a red of 1.2 is kept as 1. ES gets the values as they
    // came in this call, and the clamped ones after a restore.
    context().passed.clearColour = {unit(r), unit(g), unit(b), unit(a)};
    ES(glClearColor)(r, g, b, a);
}

void glClear(GLbitfield mask) {
    if (compiled([=] { glClear(mask); }) || refusedInsideBegin()) return;
    // Accumulation buffers do not exist here; clearing one is allowed and does nothing.
    constexpr GLbitfield ACCUM_BUFFER_BIT = 0x00000200;
    const GLbitfield known = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    // An unknown bit refuses the whole call, and nothing is cleared.
    if (mask & ~(known | ACCUM_BUFFER_BIT)) return setError(GL_INVALID_VALUE);
    // The accumulation bit is taken out, as ES would refuse it. Colour with accumulation, 0x4200,
    // goes on as 0x4000; accumulation alone goes on as 0, which clears nothing.
    ES(glClear)(mask & known);
}

void glBlendFunc(GLenum sfactor, GLenum dfactor) {
    if (compiled([=] { glBlendFunc(sfactor, dfactor); }) || refusedInsideBegin()) return;
    // GL 1.1 allows source colour only as a destination factor and destination colour only as
    // a source factor; ES allows both everywhere, so the check is made here.
    const bool srcOk = sfactor == GL_ZERO || sfactor == GL_ONE || sfactor == GL_DST_COLOR ||
                       sfactor == GL_ONE_MINUS_DST_COLOR || sfactor == GL_SRC_ALPHA ||
                       sfactor == GL_ONE_MINUS_SRC_ALPHA || sfactor == GL_DST_ALPHA ||
                       sfactor == GL_ONE_MINUS_DST_ALPHA || sfactor == GL_SRC_ALPHA_SATURATE ||
                       sfactor == GL_SRC_COLOR || sfactor == GL_ONE_MINUS_SRC_COLOR;
    // GL_SRC_ALPHA_SATURATE is missing here on purpose of the rule that it is a source factor
    // only; the other ten names are the same in both lists.
    const bool dstOk = dfactor == GL_ZERO || dfactor == GL_ONE || dfactor == GL_SRC_COLOR ||
                       dfactor == GL_ONE_MINUS_SRC_COLOR || dfactor == GL_SRC_ALPHA ||
                       dfactor == GL_ONE_MINUS_SRC_ALPHA || dfactor == GL_DST_ALPHA ||
                       dfactor == GL_ONE_MINUS_DST_ALPHA || dfactor == GL_DST_COLOR ||
                       dfactor == GL_ONE_MINUS_DST_COLOR;
    if (!srcOk || !dstOk) return setError(GL_INVALID_ENUM);
    // Both factors are checked before either is stored, so a refused call leaves the old pair
    // whole for restorePassedState.
    Context& c = context();
    c.blendSrc = sfactor;
    c.blendDst = dfactor;
    ES(glBlendFunc)(sfactor, dfactor);
}

void glCullFace(GLenum mode) {
    if (compiled([=] { glCullFace(mode); }) || refusedInsideBegin()) return;
    // As with the depth function, ES judges the mode and only a valid one is noted.
    if (mode == GL_FRONT || mode == GL_BACK || mode == GL_FRONT_AND_BACK)
        context().passed.cullFace = mode;
    ES(glCullFace)(mode);
}

void glFrontFace(GLenum mode) {
    if (compiled([=] { glFrontFace(mode); }) || refusedInsideBegin()) return;
    if (mode == GL_CW || mode == GL_CCW) context().passed.frontFace = mode;
    ES(glFrontFace)(mode);
}

void glPolygonMode(GLenum face, GLenum mode) {
    if (compiled([=] { glPolygonMode(face, mode); }) || refusedInsideBegin()) return;
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK)
        return setError(GL_INVALID_ENUM);
    // A name that is no polygon mode is GL_INVALID_ENUM, while a real mode this layer cannot draw
    // is GL_INVALID_OPERATION, so the order of the two tests matters.
    if (mode != GL_POINT && mode != GL_LINE && mode != GL_FILL) return setError(GL_INVALID_ENUM);
    // WebGL rasterises filled polygons only; outlines and points are not drawn by this layer.
    if (mode != GL_FILL) return setError(GL_INVALID_OPERATION);
    Context& c = context();
    // Testing for the opposite face lets GL_FRONT_AND_BACK pass both lines and set both fields.
    // The mode can only be GL_FILL by now.
    if (face != GL_BACK) c.polygonModeFront = mode;
    if (face != GL_FRONT) c.polygonModeBack = mode;
}

void glLineWidth(GLfloat width) {
    if (compiled([=] { glLineWidth(width); }) || refusedInsideBegin()) return;
    // A width of zero or less is an error in ES, so the last usable width stays noted while ES is
    // left to report it.
    if (width > 0) context().passed.lineWidth = width;
    ES(glLineWidth)(width);
}

void glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
    if (compiled([=] { glColorMask(r, g, b, a); }) || refusedInsideBegin()) return;
    // The note holds exactly GL_TRUE or GL_FALSE for each channel, whatever non-zero value came
    // in.
    auto flag = [](GLboolean v) -> GLboolean { return v ? GL_TRUE : GL_FALSE; };
    context().passed.colourMask = {flag(r), flag(g), flag(b), flag(a)};
    ES(glColorMask)(r, g, b, a);
}

void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    if (compiled([=] { glViewport(x, y, w, h); }) || refusedInsideBegin()) return;
    // A negative size is left to ES to refuse and is not noted; a negative x or y is valid and
    // kept.
    if (w >= 0 && h >= 0) {
        PassedState& p = context().passed;
        // Until the program sets a viewport there is none to restore, and ES keeps the one it
        // starts with, which has the size of its surface. The flag tells that case from a noted 0
        // x 0.
        p.viewportSet = true;
        p.viewport = {x, y, w, h};
    }
    ES(glViewport)(x, y, w, h);
}

void glScissor(GLint x, GLint y, GLsizei w, GLsizei h) {
    if (compiled([=] { glScissor(x, y, w, h); }) || refusedInsideBegin()) return;
    if (w >= 0 && h >= 0) {
        PassedState& p = context().passed;
        // The box is noted even while GL_SCISSOR_TEST is off, since ES keeps box and switch apart
        // as well.
        p.scissorSet = true;
        p.scissor = {x, y, w, h};
    }
    ES(glScissor)(x, y, w, h);
}

// A double-buffered window reads and draws its back buffer, as the browser's canvas does.
void glReadBuffer(GLenum mode) {
    if (compiled([=] { glReadBuffer(mode); }) || refusedInsideBegin()) return;
    // Naming the back buffer changes nothing, so there is nothing to store or to pass on.
    if (mode != GL_BACK) setError(GL_INVALID_ENUM);
}

void glDrawBuffer(GLenum mode) {
    if (compiled([=] { glDrawBuffer(mode); }) || refusedInsideBegin()) return;
    if (mode != GL_BACK) setError(GL_INVALID_ENUM);
}

// Like glFinish, this is not recorded: it runs at once even while a list is being compiled.
void glFlush() {
    if (refusedInsideBegin()) return;
    ES(glFlush)();
}

void glFinish() {
    if (refusedInsideBegin()) return;
    ES_FINISH();
}

}  // namespace kgl

namespace kgl::detail {

// Sends the noted state to an ES context that has only its defaults. The calls act on whichever ES
// context is current, so the new one must be current already. A new setting that is passed to ES
// needs a note and a line here, or it is lost on a restore.
void restorePassedState(Context& c) {
    const std::pair<GLenum, bool> flags[] = {{GL_CULL_FACE, c.cullFace}, {GL_BLEND, c.blend},
                                             {GL_DEPTH_TEST, c.depthTest},
                                             {GL_SCISSOR_TEST, c.scissorTest},
                                             {GL_DITHER, c.dither}};
    // Off is sent as well as on: ES starts with GL_DITHER enabled, so a program that had switched
    // it off would otherwise get it back.
    for (const auto& [cap, on] : flags) on ? ES(glEnable)(cap) : ES(glDisable)(cap);
    const PassedState& p = c.passed;
    ES(glDepthFunc)(p.depthFunc);
    ES(glDepthMask)(p.depthMask);
    ES(glClearDepthf)(p.clearDepth);
    ES(glClearColor)(p.clearColour[0], p.clearColour[1], p.clearColour[2], p.clearColour[3]);
    // The blend factors are kept in the context itself and not in the passed state, as glBlendFunc
    // stores them there.
    ES(glBlendFunc)(c.blendSrc, c.blendDst);
    ES(glCullFace)(p.cullFace);
    ES(glFrontFace)(p.frontFace);
    ES(glLineWidth)(p.lineWidth);
    ES(glColorMask)(p.colourMask[0], p.colourMask[1], p.colourMask[2], p.colourMask[3]);
    if (p.viewportSet) ES(glViewport)(p.viewport[0], p.viewport[1], p.viewport[2], p.viewport[3]);
    if (p.scissorSet) ES(glScissor)(p.scissor[0], p.scissor[1], p.scissor[2], p.scissor[3]);
    // Only the packing side is noted; restoreContext sets the unpacking side to its fixed value.
    ES(glPixelStorei)(GL_PACK_ALIGNMENT, p.packAlignment);
}

}  // namespace kgl::detail
