// The layer's contexts and the helpers every part shares: errors, display-list compiling,
// the matrix arithmetic, colour material.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kgl_internal.h"

namespace kgl::detail {
namespace {

// Null while no context has been made current; context() then hands out the fallback, so callers
// need no null test.
Context* current = nullptr;
Context fallback;  // calls without a context change nothing that is ever drawn
bool (*createOnFirstUse)() = nullptr;

}  // namespace

// Gives the context all calls act on, making one at first use if a hook is set. While the hook
// answers false it is asked again at each call; after its first true it is dropped, so this path
// makes one context at most.
Context& context() {
    if (!current && createOnFirstUse && createOnFirstUse()) {
        createOnFirstUse = nullptr;
        current = createContext();
    }
    return current ? *current : fallback;
}

void setError(GLenum error) {
    Context& c = context();
    // The first error stays until glGetError collects it; later ones are lost meanwhile.
    if (c.error == GL_NO_ERROR) c.error = error;
}

bool compilingList() { return context().compilingList != 0; }

// True tells the caller to stop, as the call is only recorded. In the other compile mode it gives
// false, and the caller also carries the call out.
bool recorded(Command call) {
    Context& c = context();
    c.compiling.push_back(std::move(call));
    return c.compileMode == GL_COMPILE;
}

// Raises the error itself, so a caller only has to return.
bool refusedInsideBegin() {
    if (!context().inBegin) return false;
    setError(GL_INVALID_OPERATION);
    return true;
}

// Elements are column-major, m[col * 4 + row], so a translation along x sits in m[12]. The product
// applies b to a vector first, then a. It is built in a matrix of its own, so the result may be
// assigned over a or b.
Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    return r;
}

Vec4 transform(const Matrix& a, const Vec4& v) {
    Vec4 r{};
    for (int row = 0; row < 4; ++row)
        r[row] = a.m[row] * v[0] + a.m[4 + row] * v[1] + a.m[8 + row] * v[2] + a.m[12 + row] * v[3];
    return r;
}

std::array<float, 9> normalMatrix(const Matrix& a) {
    // Upper 3 x 3 as a[row][col]; the inverse transpose is the cofactor matrix over the determinant.
    auto e = [&](int row, int col) { return static_cast<double>(a.m[col * 4 + row]); };
    double cof[3][3];
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) {
            // Taking the next two rows and columns in a circle gives each cofactor its sign
            // without a separate factor. For r = 0, col = 1 the result is e(1,2) * e(2,0) - e(1,0)
            // * e(2,2), already negated.
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (col + 1) % 3, c2 = (col + 2) % 3;
            cof[r][col] = e(r1, c1) * e(r2, c2) - e(r1, c2) * e(r2, c1);
        }
    const double det = e(0, 0) * cof[0][0] + e(0, 1) * cof[0][1] + e(0, 2) * cof[0][2];
    // A matrix that cannot be inverted gives all zeros instead of a division by zero. A uniform
    // scale by 2 has cofactors 4 and determinant 8, so the diagonal becomes 0.5.
    const double scale = det != 0 ? 1.0 / det : 0.0;
    std::array<float, 9> out{};  // column-major for GLSL: out[col * 3 + row]
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) out[col * 3 + r] = static_cast<float>(cof[r][col] * scale);
    return out;
}

// Copies the current colour into the material fields the mode names, leaving out a face that is
// not tracked. GL_FRONT_AND_BACK matches neither skip, so both are written.
void latchColourMaterial(Context& c) {
    for (Material* m : {&c.front, &c.back}) {
        if ((m == &c.front && c.colourMaterialFace == GL_BACK) ||
            (m == &c.back && c.colourMaterialFace == GL_FRONT))
            continue;
        switch (c.colourMaterialMode) {
            case GL_AMBIENT: m->ambient = c.colour; break;
            case GL_DIFFUSE: m->diffuse = c.colour; break;
            case GL_SPECULAR: m->specular = c.colour; break;
            case GL_EMISSION: m->emission = c.colour; break;
            default: m->ambient = m->diffuse = c.colour; break;
        }
    }
}

// The reference is to the top of the chosen stack, so it must be taken anew after a push or pop,
// and no stack may be empty.
Matrix& currentMatrix() {
    Context& c = context();
    switch (c.matrixMode) {
        case GL_PROJECTION: return c.projection.back();
        case GL_TEXTURE: return c.textureMatrix.back();
        default: return c.modelView.back();
    }
}

}  // namespace kgl::detail

namespace kgl {

using namespace detail;

Context* createContext() {
    auto* c = new Context();
    Context* previous = detail::current;
    // The new context is current only during the set-up, so that context() finds it there; the
    // previous one is put back before returning. The caller still has to call makeCurrent.
    detail::current = c;
    ES(glPixelStorei)(GL_UNPACK_ALIGNMENT, 4);  // converted images are always RGBA rows
    ES(glGenBuffers)(1, &c->vertexBuffer);
    setupProgram(*c);
    c->textures[0] = Texture{};
    c->lights[0].diffuse = c->lights[0].specular = {1, 1, 1, 1};  // light 0 alone starts white
    ES(glBindTexture)(GL_TEXTURE_2D, 0);
    detail::current = previous;
    return c;
}

void restoreContext(Context* c) {
    if (!c) return;
    Context* previous = detail::current;
    detail::current = c;
    // The lost context's names mean nothing in this one: all is made anew, nothing deleted.
    ES(glPixelStorei)(GL_UNPACK_ALIGNMENT, 4);
    ES(glGenBuffers)(1, &c->vertexBuffer);
    setupProgram(*c);
    // The new program has none of the old uniform values. Without this, unchanged lighting would
    // compare equal in loadUniforms and never be sent.
    c->lightingUploaded = false;
    restoreTextures(*c);
    restorePassedState(*c);
    // An error of the loss is no error of the program's calls.
    for (int i = 0; i < 8 && ES(glGetError)() != GL_NO_ERROR; ++i) {
    }
    detail::current = previous;
}

void makeCurrent(Context* c) { detail::current = c; }

bool contextCurrent() {
    // Called for its effect: it gives the first-use hook its chance before the test.
    detail::context();
    return detail::current != nullptr;
}

void createContextOnFirstUse(bool (*glContextCurrent)()) {
    detail::createOnFirstUse = glContextCurrent;
}

void destroyContext(Context* c, bool esCurrent) {
    if (!c) return;
    Context* previous = detail::current;
    detail::current = c;
    // Without a current ES context the names cannot be deleted, so only the layer's own memory is
    // freed.
    if (esCurrent) {
        releaseProgram(*c);
        releaseTextures(*c);
        ES(glDeleteBuffers)(1, &c->vertexBuffer);
    }
    // Destroying the current context leaves none current, not a pointer to freed memory.
    detail::current = previous == c ? nullptr : previous;
    delete c;
}

GLenum glGetError() {
    Context& c = context();
    GLenum e = c.error;
    c.error = GL_NO_ERROR;
    // The layer's own error goes first; one waiting in ES stays there for the next call.
    return e != GL_NO_ERROR ? e : ES(glGetError)();
}

}  // namespace kgl
