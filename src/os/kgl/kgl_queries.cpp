// The state queries, strings and pixel storage.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kgl_internal.h"

namespace kgl {

using namespace detail;

namespace {

// Values the layer keeps itself; false when ES holds the answer.
bool layerValues(GLenum pname, std::vector<double>& out) {
    // Answers go out as doubles, which hold every 32-bit enum, name and float exactly, so one
    // table serves the three getters. The length of out tells them how many values to write.
    Context& c = context();
    auto matrix = [&](const Matrix& m) { out.assign(m.m.begin(), m.m.end()); };
    switch (pname) {
        case GL_MATRIX_MODE: out = {static_cast<double>(c.matrixMode)}; return true;
        // Queries see the top of the stack, and glPopMatrix never removes the last matrix, so
        // back() has one to return.
        case GL_MODELVIEW_MATRIX: matrix(c.modelView.back()); return true;
        case GL_PROJECTION_MATRIX: matrix(c.projection.back()); return true;
        case GL_TEXTURE_MATRIX: matrix(c.textureMatrix.back()); return true;
        // The depth counts the bottom matrix: after one push onto a single matrix it is 2.
        case GL_MODELVIEW_STACK_DEPTH: out = {static_cast<double>(c.modelView.size())}; return true;
        case GL_PROJECTION_STACK_DEPTH:
            out = {static_cast<double>(c.projection.size())};
            return true;
        case GL_TEXTURE_STACK_DEPTH:
            out = {static_cast<double>(c.textureMatrix.size())};
            return true;
        case GL_MAX_MODELVIEW_STACK_DEPTH: out = {MODELVIEW_STACK_DEPTH}; return true;
        case GL_MAX_PROJECTION_STACK_DEPTH: out = {PROJECTION_STACK_DEPTH}; return true;
        case GL_MAX_TEXTURE_STACK_DEPTH: out = {TEXTURE_STACK_DEPTH}; return true;
        case GL_MAX_LIGHTS: out = {MAX_LIGHTS}; return true;
        case GL_MAX_LIST_NESTING: out = {MAX_LIST_NESTING}; return true;
        case GL_LIST_BASE: out = {static_cast<double>(c.listBase)}; return true;
        // 0 outside glNewList and glEndList, since glEndList resets it.
        case GL_LIST_INDEX: out = {static_cast<double>(c.compilingList)}; return true;
        case GL_LIST_MODE: out = {static_cast<double>(c.compileMode)}; return true;
        case GL_CURRENT_COLOR: out.assign(c.colour.begin(), c.colour.end()); return true;
        case GL_CURRENT_NORMAL: out.assign(c.normal.begin(), c.normal.end()); return true;
        case GL_CURRENT_TEXTURE_COORDS: out.assign(c.texCoord.begin(), c.texCoord.end()); return true;
        case GL_SHADE_MODEL: out = {static_cast<double>(c.shadeModel)}; return true;
        case GL_COLOR_MATERIAL_FACE: out = {static_cast<double>(c.colourMaterialFace)}; return true;
        case GL_COLOR_MATERIAL_PARAMETER:
            out = {static_cast<double>(c.colourMaterialMode)};
            return true;
        case GL_POLYGON_MODE:
            // Two values, front then back, so the caller's array needs room for both.
            out = {static_cast<double>(c.polygonModeFront), static_cast<double>(c.polygonModeBack)};
            return true;
        case GL_LIGHT_MODEL_AMBIENT: out.assign(c.sceneAmbient.begin(), c.sceneAmbient.end()); return true;
        case GL_LIGHT_MODEL_LOCAL_VIEWER: out = {c.localViewer ? 1.0 : 0.0}; return true;
        case GL_LIGHT_MODEL_TWO_SIDE: out = {c.twoSide ? 1.0 : 0.0}; return true;
        // ES 2 has only separate colour and alpha names for the blend factors, so the GL 1.1 names
        // are answered from the context.
        case GL_BLEND_SRC: out = {static_cast<double>(c.blendSrc)}; return true;
        case GL_BLEND_DST: out = {static_cast<double>(c.blendDst)}; return true;
        case GL_PERSPECTIVE_CORRECTION_HINT: out = {static_cast<double>(c.perspectiveHint)}; return true;
        case GL_LINE_SMOOTH_HINT: out = {static_cast<double>(c.lineSmoothHint)}; return true;
        case GL_TEXTURE_BINDING_2D: out = {static_cast<double>(c.boundTexture)}; return true;
        case GL_UNPACK_ALIGNMENT: out = {static_cast<double>(c.unpackAlignment)}; return true;
        case GL_UNPACK_ROW_LENGTH: out = {static_cast<double>(c.unpackRowLength)}; return true;
        case GL_UNPACK_SKIP_ROWS: out = {static_cast<double>(c.unpackSkipRows)}; return true;
        case GL_UNPACK_SKIP_PIXELS: out = {static_cast<double>(c.unpackSkipPixels)}; return true;
        default: break;
    }
    // Names the switch does not know may still be flags the layer keeps; a null pointer means this
    // one is not, and the getter asks ES.
    if (bool* flag = layerFlag(c, pname)) {
        out = {*flag ? 1.0 : 0.0};
        return true;
    }
    return false;
}

}  // namespace

// ES answers whatever layerValues does not, and raises the error for an enum it does not know
// either. The caller's array must hold the full answer, 16 values for a matrix.
void glGetIntegerv(GLenum pname, GLint* params) {
    if (refusedInsideBegin()) return;
    std::vector<double> v;
    if (!layerValues(pname, v)) return ES(glGetIntegerv)(pname, params);
    // Colours and matrices as integers map [-1, 1] onto the integer range, as GL does; the
    // layer's integer queries are enums, counts and names, so plain rounding serves them.
    for (size_t i = 0; i < v.size(); ++i) params[i] = static_cast<GLint>(std::lround(v[i]));
}

void glGetFloatv(GLenum pname, GLfloat* params) {
    if (refusedInsideBegin()) return;
    std::vector<double> v;
    if (!layerValues(pname, v)) return ES(glGetFloatv)(pname, params);
    // The kept floats went to double and come back unchanged, so a matrix read here can be loaded
    // again without loss.
    for (size_t i = 0; i < v.size(); ++i) params[i] = static_cast<float>(v[i]);
}

void glGetBooleanv(GLenum pname, GLboolean* params) {
    if (refusedInsideBegin()) return;
    std::vector<double> v;
    if (!layerValues(pname, v)) return ES(glGetBooleanv)(pname, params);
    // Anything but zero counts as true, so a matrix element of 0.25 reads as GL_TRUE.
    for (size_t i = 0; i < v.size(); ++i) params[i] = v[i] != 0 ? GL_TRUE : GL_FALSE;
}

const GLubyte* glGetString(GLenum name) {
    if (refusedInsideBegin()) return nullptr;
    // Static storage keeps the returned pointer valid after the call. The version number comes
    // first, as GL requires, so a caller can parse it from the start of the string.
    static const GLubyte version[] = "1.1 kgl";
    static const GLubyte extensions[] = "";
    switch (name) {
        case GL_VERSION: return version;
        case GL_EXTENSIONS: return extensions;
        case GL_VENDOR:
        case GL_RENDERER: return ES(glGetString)(name);
        default: setError(GL_INVALID_ENUM); return nullptr;
    }
}

// The unpack settings are only stored in the context, because ES 2 has no row length or skips for
// uploads. The pack alignment goes on to ES, which applies it in glReadPixels.
void glPixelStorei(GLenum pname, GLint param) {
    if (refusedInsideBegin()) return;
    Context& c = context();
    switch (pname) {
        case GL_UNPACK_ALIGNMENT:
        case GL_PACK_ALIGNMENT:
            if (param != 1 && param != 2 && param != 4 && param != 8)
                return setError(GL_INVALID_VALUE);
            if (pname == GL_UNPACK_ALIGNMENT) {
                c.unpackAlignment = param;
            } else {
                c.passed.packAlignment = param;
                ES(glPixelStorei)(GL_PACK_ALIGNMENT, param);
            }
            break;
        case GL_UNPACK_ROW_LENGTH:
        case GL_UNPACK_SKIP_ROWS:
        case GL_UNPACK_SKIP_PIXELS:
            // Zero is allowed for all three. The conditional below yields a reference to one of
            // the three members, and the assignment writes through it.
            if (param < 0) return setError(GL_INVALID_VALUE);
            (pname == GL_UNPACK_ROW_LENGTH  ? c.unpackRowLength
             : pname == GL_UNPACK_SKIP_ROWS ? c.unpackSkipRows
                                            : c.unpackSkipPixels) = param;
            break;
        default: setError(GL_INVALID_ENUM);
    }
}

// RGBA goes straight to ES with the caller's alignment. RGB is read as RGBA into a buffer and then
// copied without the alpha byte, with rows laid out as GL would place them.
void glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
                  GLvoid* pixels) {
    if (refusedInsideBegin()) return;
    if (w < 0 || h < 0) return setError(GL_INVALID_VALUE);
    if (type != GL_UNSIGNED_BYTE || (format != GL_RGBA && format != GL_RGB))
        return setError(GL_INVALID_ENUM);  // the only read-backs the game and its tests make
    if (format == GL_RGBA) return ES(glReadPixels)(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // ES reads RGBA for sure; RGB rows are packed here with the pack alignment.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    GLint alignment = 4;
    ES(glGetIntegerv)(GL_PACK_ALIGNMENT, &alignment);
    // RGBA rows are multiples of 4 bytes, so this alignment adds no padding and the buffer fits
    // exactly. Under an alignment of 8, a row of 3 pixels would take 16 bytes instead of 12 and ES
    // would write past the end.
    ES(glPixelStorei)(GL_PACK_ALIGNMENT, 4);
    ES(glReadPixels)(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Restored so that later reads keep the alignment set through glPixelStorei.
    ES(glPixelStorei)(GL_PACK_ALIGNMENT, alignment);
    // Rounds the row up to the alignment: 5 pixels are 15 bytes, and with alignment 4 that is 18 /
    // 4 * 4 = 16.
    const size_t stride = (static_cast<size_t>(w) * 3 + alignment - 1) / alignment * alignment;
    auto* out = static_cast<uint8_t*>(pixels);
    // Padding bytes at the end of a row are left as the caller had them, and a zero width or
    // height copies nothing.
    for (GLsizei row = 0; row < h; ++row)
        for (GLsizei col = 0; col < w; ++col)
            std::memcpy(out + row * stride + col * 3, &rgba[(static_cast<size_t>(row) * w + col) * 4],
                        3);
}

}  // namespace kgl
