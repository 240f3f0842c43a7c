// Context, errors, matrix stacks, capabilities, lighting and the queries of the layer.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kgl_internal.h"

namespace kgl::detail {
namespace {

// Nearly every entry point reaches its state through context(), so this pointer decides which
// context a call reads or changes. It may be null. createContext and destroyContext redirect it
// for the length of their own work and then put it back.
Context* current = nullptr;
Context fallback;  // calls without a context change nothing that is ever drawn
// Callback for lazy creation, tried by context() as long as no context is current. It is cleared
// only after it has returned true, so a false answer is asked for again on the next call.
bool (*createOnFirstUse)() = nullptr;

}  // namespace

// Always returns a usable reference, so callers need no null check. The callback is cleared before
// createContext runs, and createContext sets current itself while it works, so calls to context()
// made during the setup cannot start a second creation.
Context& context() {
    if (!current && createOnFirstUse && createOnFirstUse()) {
        createOnFirstUse = nullptr;
        current = createContext();
    }
    // State written to the fallback stays there. It is not carried over to a context that becomes
    // current later.
    return current ? *current : fallback;
}

// Keeps the first error and drops later ones until glGetError clears it. After an invalid enum
// followed by a stack overflow, the caller reads the invalid enum.
void setError(GLenum error) {
    Context& c = context();
    if (c.error == GL_NO_ERROR) c.error = error;
}

bool compilingList() { return context().compilingList != 0; }

// Appends the call to the list being compiled. True means GL_COMPILE, where the caller must stop
// because the call is only stored. In the other mode the result is false and the caller carries
// on, so the call is both stored and run.
bool recorded(Command call) {
    Context& c = context();
    c.compiling.push_back(std::move(call));
    return c.compileMode == GL_COMPILE;
}

// Guards the calls that are not allowed between glBegin and glEnd. It records the error itself, so
// a caller only has to return when the result is true.
bool refusedInsideBegin() {
    if (!context().inBegin) return false;
    setError(GL_INVALID_OPERATION);
    return true;
}

// Returns a * b for column-major matrices, where element (row, col) lies at m[col * 4 + row]. A
// vector transformed by the result meets b first and then a: with a moving x by 1 and b scaling by
// 2, x = 1 becomes 2 and then 3.
Matrix multiply(const Matrix& a, const Matrix& b) {
    // The product is built in a separate matrix, so the result may be assigned to one of the
    // operands, as multiplyCurrent does.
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

// Gives the matrix that keeps normals perpendicular to their surfaces under non-uniform scaling.
// For a scale of (2, 1, 1) the determinant is 2 and the diagonal cofactors are 1, 2, 2, so the
// diagonal of the result is 0.5, 1, 1. The translation in a plays no part.
std::array<float, 9> normalMatrix(const Matrix& a) {
    // Upper 3 x 3 as a[row][col]; the inverse transpose is the cofactor matrix over the determinant.
    auto e = [&](int row, int col) { return static_cast<double>(a.m[col * 4 + row]); };
    double cof[3][3];
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) {
            // Taking the next two indices cyclically builds the sign of each cofactor into the
            // order of the products. For r = 0, col = 1 the columns are 2 and 0, which yields the
            // negated minor without a separate sign factor.
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (col + 1) % 3, c2 = (col + 2) % 3;
            cof[r][col] = e(r1, c1) * e(r2, c2) - e(r1, c2) * e(r2, c1);
        }
    const double det = e(0, 0) * cof[0][0] + e(0, 1) * cof[0][1] + e(0, 2) * cof[0][2];
    // A singular matrix has no inverse. The zero scale then makes the whole result zero instead of
    // dividing by zero.
    const double scale = det != 0 ? 1.0 / det : 0.0;
    std::array<float, 9> out{};  // column-major for GLSL: out[col * 3 + row]
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) out[col * 3 + r] = static_cast<float>(cof[r][col] * scale);
    return out;
}

// Writes the current colour into the material parameters that follow it. While tracking is on, the
// stored values are not kept up to date and glGetMaterialfv substitutes the colour. This must
// therefore run before tracking is switched off or pointed elsewhere, or the material would fall
// back to an older value.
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
            // Stands for GL_AMBIENT_AND_DIFFUSE, the one remaining mode that glColorMaterial
            // accepts.
            default: m->ambient = m->diffuse = c.colour; break;
        }
    }
}

// Returns a reference into the vector of the selected stack. A later push or pop on that stack can
// invalidate it, so it should be used at once and not kept.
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
    // The new context is made current for the setup, so that code which looks up context() finds
    // this one. The previous one is restored at the end; creating a context does not select it.
    detail::current = c;
    // This ES setting is meant to stay at 4. The alignment that the application asks for is kept
    // apart in unpackAlignment by glPixelStorei and describes the application's own rows.
    ES(glPixelStorei)(GL_UNPACK_ALIGNMENT, 4);  // converted images are always RGBA rows
    ES(glGenBuffers)(1, &c->vertexBuffer);
    setupProgram(*c);
    // Name 0 is the default texture in GL, so it needs an entry although no call ever generates
    // it.
    c->textures[0] = Texture{};
    c->lights[0].diffuse = c->lights[0].specular = {1, 1, 1, 1};  // light 0 alone starts white
    ES(glBindTexture)(GL_TEXTURE_2D, 0);
    detail::current = previous;
    return c;
}

void makeCurrent(Context* c) { detail::current = c; }

// The call to context() is made for its side effect: it gives lazy creation a chance to run before
// the pointer is tested. Asking the question can therefore create the context.
bool contextCurrent() {
    detail::context();
    return detail::current != nullptr;
}

void createContextOnFirstUse(bool (*glContextCurrent)()) {
    detail::createOnFirstUse = glContextCurrent;
}

// Pass esCurrent as true only while the ES context that owns the objects is current, because the
// delete calls act on whichever one is. With false, only the layer's own memory is released. A
// null context is accepted and ignored.
void destroyContext(Context* c, bool esCurrent) {
    if (!c) return;
    Context* previous = detail::current;
    detail::current = c;
    if (esCurrent) {
        releaseProgram(*c);
        releaseTextures(*c);
        ES(glDeleteBuffers)(1, &c->vertexBuffer);
    }
    // If the destroyed context was the current one, nothing is current afterwards, which avoids a
    // dangling pointer. Otherwise the earlier selection comes back.
    detail::current = previous == c ? nullptr : previous;
    delete c;
}

GLenum glGetError() {
    Context& c = context();
    GLenum e = c.error;
    c.error = GL_NO_ERROR;
    // The layer's own error is reported first and an ES error stays pending for the next call.
    // When both exist, two calls are needed to read them, which suits the usual loop that runs
    // until GL_NO_ERROR.
    return e != GL_NO_ERROR ? e : ES(glGetError)();
}

// ---- Matrices ----

void glMatrixMode(GLenum mode) {
    // The order of the two tests matters throughout these functions. A call that is only being
    // stored in a list leaves here, before its arguments are checked, so a bad argument is
    // reported when the list is played and not when it is built.
    if (compiled([=] { glMatrixMode(mode); }) || refusedInsideBegin()) return;
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION && mode != GL_TEXTURE)
        return setError(GL_INVALID_ENUM);
    context().matrixMode = mode;
}

namespace {

// Returns the selected stack and stores its size limit in depth. The default case is the
// model-view stack, as in currentMatrix, and the two must agree so that push, pop and multiply act
// on the same stack.
std::vector<Matrix>& currentStack(int* depth) {
    Context& c = context();
    switch (c.matrixMode) {
        case GL_PROJECTION: *depth = PROJECTION_STACK_DEPTH; return c.projection;
        case GL_TEXTURE: *depth = TEXTURE_STACK_DEPTH; return c.textureMatrix;
        default: *depth = MODELVIEW_STACK_DEPTH; return c.modelView;
    }
}

// Multiplies on the right, so the newest transformation is the first to meet a vertex. Translating
// and then rotating thus turns the object about its own origin before moving it.
void multiplyCurrent(const Matrix& m) {
    Matrix& top = currentMatrix();
    top = multiply(top, m);
}

Matrix fromDoubles(const GLdouble* m) {
    Matrix r;
    for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(m[i]);
    return r;
}

// Builds the rotation about an arbitrary axis, with the angle in degrees. The axis is normalised
// first because the formula holds only for unit length.
void rotate(float angle, float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length == 0) return;  // no axis: nothing to turn about
    x /= length;
    y /= length;
    z /= length;
    const float radians = angle * static_cast<float>(M_PI / 180.0);
    const float s = std::sin(radians), co = std::cos(radians), t = 1 - co;
    Matrix r;
    // Each group of four written here is a column, not a row. For 90 degrees about (0, 0, 1), s is
    // 1 and co is 0, so the first column is (0, 1, 0, 0) and the x axis turns onto the y axis.
    r.m = {x * x * t + co,     y * x * t + z * s, x * z * t - y * s, 0,
           x * y * t - z * s,  y * y * t + co,    y * z * t + x * s, 0,
           x * z * t + y * s,  y * z * t - x * s, z * z * t + co,    0,
           0,                  0,                 0,                 1};
    multiplyCurrent(r);
}

}  // namespace

void glLoadIdentity() {
    if (compiled([] { glLoadIdentity(); }) || refusedInsideBegin()) return;
    // A default-constructed Matrix is the identity. The translate and scale functions rely on this
    // too and set only the elements that differ.
    currentMatrix() = Matrix{};
}

void glPushMatrix() {
    if (compiled([] { glPushMatrix(); }) || refusedInsideBegin()) return;
    int depth = 0;
    auto& stack = currentStack(&depth);
    // The limit counts the entry the stack starts with, so a depth of 32 would allow 31 pushes. A
    // refused push leaves the stack unchanged.
    if (static_cast<int>(stack.size()) >= depth) return setError(GL_STACK_OVERFLOW);
    stack.push_back(stack.back());
}

void glPopMatrix() {
    if (compiled([] { glPopMatrix(); }) || refusedInsideBegin()) return;
    int depth = 0;
    auto& stack = currentStack(&depth);
    // The last matrix is never popped. currentMatrix and the queries call back() without a test,
    // so each stack must keep at least one entry.
    if (stack.size() <= 1) return setError(GL_STACK_UNDERFLOW);
    stack.pop_back();
}

void glLoadMatrixf(const GLfloat* m) {
    Matrix r;
    // The sixteen values are copied before anything else, so a recorded command owns its data and
    // the caller may change or free the array after the call.
    std::copy(m, m + 16, r.m.begin());
    if (compiled([=] { glLoadMatrixf(r.m.data()); }) || refusedInsideBegin()) return;
    currentMatrix() = r;
}

void glLoadMatrixd(const GLdouble* m) {
    Matrix r = fromDoubles(m);
    // Recording and the glBegin check are left to the float version. Testing for a list here as
    // well would store the command twice.
    glLoadMatrixf(r.m.data());
}

void glMultMatrixf(const GLfloat* m) {
    Matrix r;
    std::copy(m, m + 16, r.m.begin());
    if (compiled([=] { glMultMatrixf(r.m.data()); }) || refusedInsideBegin()) return;
    multiplyCurrent(r);
}

void glMultMatrixd(const GLdouble* m) {
    Matrix r = fromDoubles(m);
    glMultMatrixf(r.m.data());
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    if (compiled([=] { glTranslatef(x, y, z); }) || refusedInsideBegin()) return;
    Matrix t;
    // Elements 12 to 14 are the first three entries of the fourth column, the one that is
    // multiplied by w. Points with w = 1 are moved, directions with w = 0 are not.
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    multiplyCurrent(t);
}

void glTranslated(GLdouble x, GLdouble y, GLdouble z) {
    glTranslatef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    if (compiled([=] { glRotatef(angle, x, y, z); }) || refusedInsideBegin()) return;
    rotate(angle, x, y, z);
}

void glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z) {
    glRotatef(static_cast<float>(angle), static_cast<float>(x), static_cast<float>(y),
              static_cast<float>(z));
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) {
    if (compiled([=] { glScalef(x, y, z); }) || refusedInsideBegin()) return;
    Matrix s;
    s.m[0] = x;
    s.m[5] = y;
    s.m[10] = z;
    multiplyCurrent(s);
}

void glScaled(GLdouble x, GLdouble y, GLdouble z) {
    glScalef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    if (compiled([=] { glOrtho(l, r, b, t, n, f); }) || refusedInsideBegin()) return;
    // Equal planes would make one of the divisors below zero. Reversed planes are accepted and
    // flip the axis, which is how an image-style y that grows downwards is set up.
    if (l == r || b == t || n == f) return setError(GL_INVALID_VALUE);
    // Written column by column and computed in double before the narrowing to float. With l = 0, r
    // = 640, b = 480, t = 0, y is scaled by -1/240 and shifted by 1, so y = 0 lands on 1 at the
    // top and y = 480 on -1 at the bottom.
    GLdouble m[16] = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -2 / (f - n), 0,
                      -(r + l) / (r - l), -(t + b) / (t - b), -(f + n) / (f - n), 1};
    multiplyCurrent(fromDoubles(m));
}

void glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    if (compiled([=] { glFrustum(l, r, b, t, n, f); }) || refusedInsideBegin()) return;
    // Both planes must lie in front of the eye, in addition to the pairs being distinct, since the
    // perspective division breaks down at distance zero.
    if (n <= 0 || f <= 0 || l == r || b == t || n == f) return setError(GL_INVALID_VALUE);
    // The -1 in the third column makes the resulting w equal to -z, which brings about the
    // perspective division. With n = 1 and f = 3, a point at z = -1 gets z = -1 and w = 1, while
    // one at z = -3 gets z = 3 and w = 3, so the depths become -1 and 1.
    GLdouble m[16] = {2 * n / (r - l), 0, 0, 0, 0, 2 * n / (t - b), 0, 0,
                      (r + l) / (r - l), (t + b) / (t - b), -(f + n) / (f - n), -1,
                      0, 0, -2 * f * n / (f - n), 0};
    multiplyCurrent(fromDoubles(m));
}

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    // fovy is the full vertical angle in degrees and half of it is needed here. For 90 degrees the
    // cotangent below is 1, so y is not scaled, and x is divided by the aspect ratio.
    const double radians = fovy / 2 * M_PI / 180;
    const double deltaZ = zFar - zNear, sine = std::sin(radians);
    if (deltaZ == 0 || sine == 0 || aspect == 0) return;  // GLU leaves the matrix alone
    const double cotangent = std::cos(radians) / sine;
    GLdouble m[16] = {cotangent / aspect, 0, 0, 0, 0, cotangent, 0, 0,
                      0, 0, -(zFar + zNear) / deltaZ, -1, 0, 0, -2 * zNear * zFar / deltaZ, 0};
    glMultMatrixd(m);
}

// Builds a rotation whose rows are side, true up and minus forward, then moves the eye to the
// origin. With the eye at (0, 0, 5), the centre at the origin and up along y, side is (1, 0, 0)
// and the rotation is the identity, leaving only the shift of -5 along z.
void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY,
               GLdouble centreZ, GLdouble upX, GLdouble upY, GLdouble upZ) {
    auto normalise = [](double* v) {
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // A zero vector is left as it is, which avoids a division by zero when the eye equals the
        // centre or when up runs parallel to the view direction.
        if (length == 0) return;
        for (int i = 0; i < 3; ++i) v[i] /= length;
    };
    auto cross = [](const double* a, const double* b, double* out) {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    };
    double forward[3] = {centreX - eyeX, centreY - eyeY, centreZ - eyeZ};
    double up[3] = {upX, upY, upZ};
    normalise(forward);
    double side[3], trueUp[3];
    cross(forward, up, side);
    normalise(side);
    // No normalising is needed, because side and forward are perpendicular unit vectors and so
    // their cross product has unit length as well.
    cross(side, forward, trueUp);
    GLdouble m[16] = {side[0], trueUp[0], -forward[0], 0, side[1], trueUp[1], -forward[1], 0,
                      side[2], trueUp[2], -forward[2], 0, 0, 0, 0, 1};
    glMultMatrixd(m);
    // The translation comes second in the calls but acts first on a vertex. Both steps go through
    // the public functions, so in a list they are stored as two commands.
    glTranslated(-eyeX, -eyeY, -eyeZ);
}

void gluOrtho2D(GLdouble l, GLdouble r, GLdouble b, GLdouble t) { glOrtho(l, r, b, t, -1, 1); }

// ---- Capabilities ----

namespace {

// Maps a capability to the flag of a feature that the layer keeps itself, or to null when it is
// not one of these. layerValues uses it too, so a case added here also becomes readable through
// the glGet functions.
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
    // Light enums are consecutive, so the offset from GL_LIGHT0 is the index into lights. The
    // bounds test has to come before the array is touched.
    if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + MAX_LIGHTS) return &c.lights[cap - GL_LIGHT0].enabled;
    return nullptr;
}

// Capabilities that ES has too. The flag is a copy of the ES state that lets glIsEnabled answer
// without asking ES, so these must be switched through setCapability or the two drift apart.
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

void setCapability(GLenum cap, bool on) {
    if (refusedInsideBegin()) return;
    Context& c = context();
    // Latches only on a real change from on to off. Disabling tracking that is already off must
    // not copy the colour, as that would overwrite material values set by glMaterialfv.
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

void glEnable(GLenum cap) {
    if (compiled([=] { glEnable(cap); })) return;
    setCapability(cap, true);
}

void glDisable(GLenum cap) {
    if (compiled([=] { glDisable(cap); })) return;
    setCapability(cap, false);
}

GLboolean glIsEnabled(GLenum cap) {
    if (refusedInsideBegin()) return GL_FALSE;
    Context& c = context();
    // The same two tables as in setCapability are searched, so the capabilities that can be
    // queried are exactly those that can be switched.
    if (bool* flag = layerFlag(c, cap)) return *flag ? GL_TRUE : GL_FALSE;
    if (bool* flag = esFlag(c, cap)) return *flag ? GL_TRUE : GL_FALSE;
    setError(GL_INVALID_ENUM);
    return GL_FALSE;
}

void glShadeModel(GLenum mode) {
    if (compiled([=] { glShadeModel(mode); }) || refusedInsideBegin()) return;
    if (mode != GL_FLAT && mode != GL_SMOOTH) return setError(GL_INVALID_ENUM);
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

void glDepthFunc(GLenum func) {
    if (compiled([=] { glDepthFunc(func); }) || refusedInsideBegin()) return;
    // The enum is not checked here. ES judges it, and its error reaches the caller through the
    // second half of glGetError.
    ES(glDepthFunc)(func);
}

void glDepthMask(GLboolean flag) {
    if (compiled([=] { glDepthMask(flag); }) || refusedInsideBegin()) return;
    ES(glDepthMask)(flag);
}

void glClearDepth(GLclampd depth) {
    if (compiled([=] { glClearDepth(depth); }) || refusedInsideBegin()) return;
    // ES takes the depth as a float, so the double is clamped to [0, 1] first and then narrowed.
    ES(glClearDepthf)(static_cast<float>(std::clamp(depth, 0.0, 1.0)));
}

void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    if (compiled([=] { glClearColor(r, g, b, a); }) || refusedInsideBegin()) return;
    ES(glClearColor)(r, g, b, a);
}

void glClear(GLbitfield mask) {
    if (compiled([=] { glClear(mask); }) || refusedInsideBegin()) return;
    // Accumulation buffers do not exist here; clearing one is allowed and does nothing.
    constexpr GLbitfield ACCUM_BUFFER_BIT = 0x00000200;
    const GLbitfield known = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    // One unknown bit refuses the whole call, so nothing is cleared. The accumulation bit passes
    // this test but is masked out below, since ES does not know it.
    if (mask & ~(known | ACCUM_BUFFER_BIT)) return setError(GL_INVALID_VALUE);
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
    const bool dstOk = dfactor == GL_ZERO || dfactor == GL_ONE || dfactor == GL_SRC_COLOR ||
                       dfactor == GL_ONE_MINUS_SRC_COLOR || dfactor == GL_SRC_ALPHA ||
                       dfactor == GL_ONE_MINUS_SRC_ALPHA || dfactor == GL_DST_ALPHA ||
                       dfactor == GL_ONE_MINUS_DST_ALPHA || dfactor == GL_DST_COLOR ||
                       dfactor == GL_ONE_MINUS_DST_COLOR;
    if (!srcOk || !dstOk) return setError(GL_INVALID_ENUM);
    // The factors are remembered because layerValues answers GL_BLEND_SRC and GL_BLEND_DST from
    // the context. They are stored only after both have passed the checks.
    Context& c = context();
    c.blendSrc = sfactor;
    c.blendDst = dfactor;
    ES(glBlendFunc)(sfactor, dfactor);
}

void glCullFace(GLenum mode) {
    if (compiled([=] { glCullFace(mode); }) || refusedInsideBegin()) return;
    ES(glCullFace)(mode);
}

void glFrontFace(GLenum mode) {
    if (compiled([=] { glFrontFace(mode); }) || refusedInsideBegin()) return;
    ES(glFrontFace)(mode);
}

void glPolygonMode(GLenum face, GLenum mode) {
    if (compiled([=] { glPolygonMode(face, mode); }) || refusedInsideBegin()) return;
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK)
        return setError(GL_INVALID_ENUM);
    if (mode != GL_POINT && mode != GL_LINE && mode != GL_FILL) return setError(GL_INVALID_ENUM);
    // WebGL rasterises filled polygons only; outlines and points are not drawn by this layer.
    if (mode != GL_FILL) return setError(GL_INVALID_OPERATION);
    Context& c = context();
    // Written as exclusions so that GL_FRONT_AND_BACK passes both tests and sets both faces.
    if (face != GL_BACK) c.polygonModeFront = mode;
    if (face != GL_FRONT) c.polygonModeBack = mode;
}

void glLineWidth(GLfloat width) {
    if (compiled([=] { glLineWidth(width); }) || refusedInsideBegin()) return;
    ES(glLineWidth)(width);
}

void glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
    if (compiled([=] { glColorMask(r, g, b, a); }) || refusedInsideBegin()) return;
    ES(glColorMask)(r, g, b, a);
}

void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    if (compiled([=] { glViewport(x, y, w, h); }) || refusedInsideBegin()) return;
    ES(glViewport)(x, y, w, h);
}

void glScissor(GLint x, GLint y, GLsizei w, GLsizei h) {
    if (compiled([=] { glScissor(x, y, w, h); }) || refusedInsideBegin()) return;
    ES(glScissor)(x, y, w, h);
}

// A double-buffered window reads and draws its back buffer, as the browser's canvas does.
void glReadBuffer(GLenum mode) {
    if (compiled([=] { glReadBuffer(mode); }) || refusedInsideBegin()) return;
    if (mode != GL_BACK) setError(GL_INVALID_ENUM);
}

void glDrawBuffer(GLenum mode) {
    if (compiled([=] { glDrawBuffer(mode); }) || refusedInsideBegin()) return;
    if (mode != GL_BACK) setError(GL_INVALID_ENUM);
}

// Unlike the state calls above, glFlush and glFinish are not offered to the list. They act at once
// even while one is being compiled.
void glFlush() {
    if (refusedInsideBegin()) return;
    ES(glFlush)();
}

void glFinish() {
    if (refusedInsideBegin()) return;
#ifdef __EMSCRIPTEN__
    // WebGL's finish waits for the GPU process to draw the frame, on the page's one thread;
    // the browser shows the canvas only after the frame's turn anyway, so a flush does.
    ES(glFlush)();
#else
    ES(glFinish)();
#endif
}

// ---- Lighting ----

namespace {

// Turns a light enum into its entry, or records the error and returns null, so that callers only
// have to return.
Light* lightOf(GLenum light) {
    if (light < GL_LIGHT0 || light >= GL_LIGHT0 + MAX_LIGHTS) {
        setError(GL_INVALID_ENUM);
        return nullptr;
    }
    return &context().lights[light - GL_LIGHT0];
}

// Expects p to hold as many values as pname needs, which is four for colours and positions.
// glLightfv ensures this with its padded copy and glLightf by letting only scalar parameters
// through.
void setLight(GLenum light, GLenum pname, const GLfloat* p) {
    if (refusedInsideBegin()) return;
    Light* l = lightOf(light);
    if (!l) return;
    const Matrix& mv = context().modelView.back();
    switch (pname) {
        case GL_AMBIENT: std::copy(p, p + 4, l->ambient.begin()); break;
        case GL_DIFFUSE: std::copy(p, p + 4, l->diffuse.begin()); break;
        case GL_SPECULAR: std::copy(p, p + 4, l->specular.begin()); break;
        // The position is stored in eye coordinates, using the model-view matrix of this moment,
        // so later matrix changes do not move the light. With w = 0 the translation drops out and
        // the light is directional. glGetLightfv returns this transformed value, not the one
        // passed in.
        case GL_POSITION: l->position = transform(mv, {p[0], p[1], p[2], p[3]}); break;
        case GL_SPOT_DIRECTION: {
            // The zero as fourth component keeps the translation out, because a direction must
            // turn with the matrix but not move.
            const Vec4 d = transform(mv, {p[0], p[1], p[2], 0});
            l->spotDirection = {d[0], d[1], d[2]};
            break;
        }
        case GL_SPOT_EXPONENT:
            if (p[0] < 0 || p[0] > 128) return setError(GL_INVALID_VALUE);
            l->spotExponent = p[0];
            break;
        case GL_SPOT_CUTOFF:
            // Accepts 0 to 90 degrees and, as a special value, exactly 180, which in GL means a
            // light without a cone. An angle such as 120 is refused.
            if ((p[0] < 0 || p[0] > 90) && p[0] != 180) return setError(GL_INVALID_VALUE);
            l->spotCutoff = p[0];
            break;
        case GL_CONSTANT_ATTENUATION:
        case GL_LINEAR_ATTENUATION:
        case GL_QUADRATIC_ATTENUATION: {
            if (p[0] < 0) return setError(GL_INVALID_VALUE);
            float* target = pname == GL_CONSTANT_ATTENUATION ? &l->constantAttenuation
                            : pname == GL_LINEAR_ATTENUATION ? &l->linearAttenuation
                                                             : &l->quadraticAttenuation;
            *target = p[0];
            break;
        }
        default: setError(GL_INVALID_ENUM);
    }
}

// Tells how many floats may be read from the caller's array. Unknown names count as 1, so that no
// more than one value is read before the name is rejected further on. A new vector parameter must
// be added here, or its remaining components would arrive as zero.
int valueCount(GLenum pname) {
    switch (pname) {
        case GL_AMBIENT: case GL_DIFFUSE: case GL_SPECULAR: case GL_POSITION: case GL_EMISSION:
        case GL_AMBIENT_AND_DIFFUSE: case GL_LIGHT_MODEL_AMBIENT: return 4;
        case GL_SPOT_DIRECTION: return 3;
        default: return 1;
    }
}

bool scalarLightParameter(GLenum pname) {
    return pname == GL_SPOT_EXPONENT || pname == GL_SPOT_CUTOFF ||
           pname == GL_CONSTANT_ATTENUATION || pname == GL_LINEAR_ATTENUATION ||
           pname == GL_QUADRATIC_ATTENUATION;
}

}  // namespace

void glLightfv(GLenum light, GLenum pname, const GLfloat* params) {
    // The copy has four slots filled with zero, so a list can hold the values itself and the
    // caller's array is not needed after the call.
    std::array<float, 4> v{};
    std::copy(params, params + valueCount(pname), v.begin());
    // A position or direction is taken with the model-view matrix of the call, also in a list.
    if (compiled([=] { glLightfv(light, pname, v.data()); })) return;
    setLight(light, pname, v.data());
}

void glLightf(GLenum light, GLenum pname, GLfloat param) {
    if (compiled([=] { glLightf(light, pname, param); })) return;
    // A vector parameter must be refused here, because setLight would read four floats from the
    // address of a single one.
    if (!scalarLightParameter(pname)) return setError(GL_INVALID_ENUM);
    setLight(light, pname, &param);
}

void glLighti(GLenum light, GLenum pname, GLint param) {
    glLightf(light, pname, static_cast<float>(param));
}

void glGetLightfv(GLenum light, GLenum pname, GLfloat* params) {
    if (refusedInsideBegin()) return;
    Light* l = lightOf(light);
    if (!l) return;
    switch (pname) {
        case GL_AMBIENT: std::copy(l->ambient.begin(), l->ambient.end(), params); break;
        case GL_DIFFUSE: std::copy(l->diffuse.begin(), l->diffuse.end(), params); break;
        case GL_SPECULAR: std::copy(l->specular.begin(), l->specular.end(), params); break;
        case GL_POSITION: std::copy(l->position.begin(), l->position.end(), params); break;
        // Writes three values, where the colours and the position write four. The caller's array
        // must be large enough for the parameter it asks for.
        case GL_SPOT_DIRECTION:
            std::copy(l->spotDirection.begin(), l->spotDirection.end(), params);
            break;
        case GL_SPOT_EXPONENT: *params = l->spotExponent; break;
        case GL_SPOT_CUTOFF: *params = l->spotCutoff; break;
        case GL_CONSTANT_ATTENUATION: *params = l->constantAttenuation; break;
        case GL_LINEAR_ATTENUATION: *params = l->linearAttenuation; break;
        case GL_QUADRATIC_ATTENUATION: *params = l->quadraticAttenuation; break;
        default: setError(GL_INVALID_ENUM);
    }
}

void glLightModelfv(GLenum pname, const GLfloat* params) {
    std::array<float, 4> v{};
    std::copy(params, params + valueCount(pname), v.begin());
    if (compiled([=] { glLightModelfv(pname, v.data()); }) || refusedInsideBegin()) return;
    Context& c = context();
    switch (pname) {
        case GL_LIGHT_MODEL_AMBIENT: c.sceneAmbient = v; break;
        case GL_LIGHT_MODEL_LOCAL_VIEWER: c.localViewer = v[0] != 0; break;
        case GL_LIGHT_MODEL_TWO_SIDE: c.twoSide = v[0] != 0; break;
        default: setError(GL_INVALID_ENUM);
    }
}

void glLightModelf(GLenum pname, GLfloat param) {
    // The ambient colour needs four values and only one is at hand, so the name is refused before
    // glLightModelfv can read beyond it.
    if (pname == GL_LIGHT_MODEL_AMBIENT) return setError(GL_INVALID_ENUM);
    glLightModelfv(pname, &param);
}

void glLightModeli(GLenum pname, GLint param) { glLightModelf(pname, static_cast<float>(param)); }

void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params) {
    std::array<float, 4> v{};
    std::copy(params, params + valueCount(pname), v.begin());
    // Allowed between glBegin and glEnd, like the other vertex attributes.
    if (compiled([=] { glMaterialfv(face, pname, v.data()); })) return;
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK)
        return setError(GL_INVALID_ENUM);
    Context& c = context();
    for (Material* m : {&c.front, &c.back}) {
        // Skips the face that was not named, so GL_FRONT_AND_BACK updates both materials in the
        // two passes of the loop.
        if ((m == &c.front && face == GL_BACK) || (m == &c.back && face == GL_FRONT)) continue;
        switch (pname) {
            case GL_AMBIENT: m->ambient = v; break;
            case GL_DIFFUSE: m->diffuse = v; break;
            case GL_SPECULAR: m->specular = v; break;
            case GL_EMISSION: m->emission = v; break;
            case GL_AMBIENT_AND_DIFFUSE: m->ambient = m->diffuse = v; break;
            case GL_SHININESS:
                // The same value is tested for each face and the front comes first, so a bad
                // shininess is refused before either material has changed.
                if (v[0] < 0 || v[0] > 128) return setError(GL_INVALID_VALUE);
                m->shininess = v[0];
                break;
            default: return setError(GL_INVALID_ENUM);
        }
    }
}

void glMaterialf(GLenum face, GLenum pname, GLfloat param) {
    // Shininess is the only material parameter with a single value. Any other would make
    // glMaterialfv read four floats from one.
    if (pname != GL_SHININESS) return setError(GL_INVALID_ENUM);
    glMaterialfv(face, pname, &param);
}

void glMateriali(GLenum face, GLenum pname, GLint param) {
    glMaterialf(face, pname, static_cast<float>(param));
}

void glGetMaterialfv(GLenum face, GLenum pname, GLfloat* params) {
    if (refusedInsideBegin()) return;
    // A query needs one definite face, so GL_FRONT_AND_BACK is an error here although the setters
    // accept it.
    if (face != GL_FRONT && face != GL_BACK) return setError(GL_INVALID_ENUM);
    Context& c = context();
    const Material& m = face == GL_FRONT ? c.front : c.back;
    // A tracked parameter reads as the current colour, which it follows.
    const bool tracked = c.colourMaterial && (c.colourMaterialFace == face ||
                                              c.colourMaterialFace == GL_FRONT_AND_BACK);
    // Copies either the stored value or the current colour to the caller. With tracking on for the
    // front face and GL_DIFFUSE, a query for the front diffuse value gives the colour, while front
    // ambient and all back values come from the material.
    auto out = [&](GLenum which, const Vec4& v) {
        const bool follows = tracked && (c.colourMaterialMode == which ||
                                         (c.colourMaterialMode == GL_AMBIENT_AND_DIFFUSE &&
                                          (which == GL_AMBIENT || which == GL_DIFFUSE)));
        const Vec4& value = follows ? c.colour : v;
        std::copy(value.begin(), value.end(), params);
    };
    switch (pname) {
        case GL_AMBIENT: out(GL_AMBIENT, m.ambient); break;
        case GL_DIFFUSE: out(GL_DIFFUSE, m.diffuse); break;
        case GL_SPECULAR: out(GL_SPECULAR, m.specular); break;
        case GL_EMISSION: out(GL_EMISSION, m.emission); break;
        case GL_SHININESS: *params = m.shininess; break;
        default: setError(GL_INVALID_ENUM);
    }
}

void glColorMaterial(GLenum face, GLenum mode) {
    if (compiled([=] { glColorMaterial(face, mode); }) || refusedInsideBegin()) return;
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK)
        return setError(GL_INVALID_ENUM);
    if (mode != GL_AMBIENT && mode != GL_DIFFUSE && mode != GL_SPECULAR && mode != GL_EMISSION &&
        mode != GL_AMBIENT_AND_DIFFUSE)
        return setError(GL_INVALID_ENUM);
    Context& c = context();
    // Fixes the parameters tracked so far at the present colour before the target changes. Going
    // from GL_AMBIENT to GL_DIFFUSE, the ambient value keeps the colour of this moment. Both
    // arguments are checked earlier, so a refused call latches nothing.
    if (c.colourMaterial) latchColourMaterial(c);
    c.colourMaterialFace = face;
    c.colourMaterialMode = mode;
}

// ---- Queries ----

namespace {

// Values the layer keeps itself; false when ES holds the answer.
bool layerValues(GLenum pname, std::vector<double>& out) {
    Context& c = context();
    // The matrix is copied in storage order, so the caller receives it column by column, in the
    // order that glLoadMatrixf accepts.
    auto matrix = [&](const Matrix& m) { out.assign(m.m.begin(), m.m.end()); };
    switch (pname) {
        case GL_MATRIX_MODE: out = {static_cast<double>(c.matrixMode)}; return true;
        case GL_MODELVIEW_MATRIX: matrix(c.modelView.back()); return true;
        case GL_PROJECTION_MATRIX: matrix(c.projection.back()); return true;
        case GL_TEXTURE_MATRIX: matrix(c.textureMatrix.back()); return true;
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
            out = {static_cast<double>(c.polygonModeFront), static_cast<double>(c.polygonModeBack)};
            return true;
        case GL_LIGHT_MODEL_AMBIENT: out.assign(c.sceneAmbient.begin(), c.sceneAmbient.end()); return true;
        case GL_LIGHT_MODEL_LOCAL_VIEWER: out = {c.localViewer ? 1.0 : 0.0}; return true;
        case GL_LIGHT_MODEL_TWO_SIDE: out = {c.twoSide ? 1.0 : 0.0}; return true;
        case GL_BLEND_SRC: out = {static_cast<double>(c.blendSrc)}; return true;
        case GL_BLEND_DST: out = {static_cast<double>(c.blendDst)}; return true;
        case GL_PERSPECTIVE_CORRECTION_HINT: out = {static_cast<double>(c.perspectiveHint)}; return true;
        case GL_LINE_SMOOTH_HINT: out = {static_cast<double>(c.lineSmoothHint)}; return true;
        case GL_TEXTURE_BINDING_2D: out = {static_cast<double>(c.boundTexture)}; return true;
        // The unpack values must be answered here. ES holds the fixed alignment set in
        // createContext, not the one the application chose.
        case GL_UNPACK_ALIGNMENT: out = {static_cast<double>(c.unpackAlignment)}; return true;
        case GL_UNPACK_ROW_LENGTH: out = {static_cast<double>(c.unpackRowLength)}; return true;
        case GL_UNPACK_SKIP_ROWS: out = {static_cast<double>(c.unpackSkipRows)}; return true;
        case GL_UNPACK_SKIP_PIXELS: out = {static_cast<double>(c.unpackSkipPixels)}; return true;
        default: break;
    }
    // Capabilities can be queried like values in GL, so the flags kept by the layer are tried
    // last. Those in esFlag are not looked up here, and the query goes on to ES.
    if (bool* flag = layerFlag(c, pname)) {
        out = {*flag ? 1.0 : 0.0};
        return true;
    }
    return false;
}

}  // namespace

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
    for (size_t i = 0; i < v.size(); ++i) params[i] = static_cast<float>(v[i]);
}

void glGetBooleanv(GLenum pname, GLboolean* params) {
    if (refusedInsideBegin()) return;
    std::vector<double> v;
    if (!layerValues(pname, v)) return ES(glGetBooleanv)(pname, params);
    // Any value other than zero counts as true, including negative ones and fractions such as
    // 0.25.
    for (size_t i = 0; i < v.size(); ++i) params[i] = v[i] != 0 ? GL_TRUE : GL_FALSE;
}

const GLubyte* glGetString(GLenum name) {
    if (refusedInsideBegin()) return nullptr;
    // The strings are static because the caller receives a bare pointer and may keep it after the
    // call.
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

// Pixel storage is client state in GL and is not compiled into lists, so it changes at once even
// while a list is being built.
void glPixelStorei(GLenum pname, GLint param) {
    if (refusedInsideBegin()) return;
    Context& c = context();
    switch (pname) {
        case GL_UNPACK_ALIGNMENT:
        case GL_PACK_ALIGNMENT:
            if (param != 1 && param != 2 && param != 4 && param != 8)
                return setError(GL_INVALID_VALUE);
            // The unpack alignment stays in the context and never reaches ES, whose setting must
            // remain 4 for the layer's own uploads. The pack alignment does go to ES, where
            // glReadPixels reads it back.
            if (pname == GL_UNPACK_ALIGNMENT) c.unpackAlignment = param;
            else ES(glPixelStorei)(GL_PACK_ALIGNMENT, param);
            break;
        case GL_UNPACK_ROW_LENGTH:
        case GL_UNPACK_SKIP_ROWS:
        case GL_UNPACK_SKIP_PIXELS:
            if (param < 0) return setError(GL_INVALID_VALUE);
            (pname == GL_UNPACK_ROW_LENGTH  ? c.unpackRowLength
             : pname == GL_UNPACK_SKIP_ROWS ? c.unpackSkipRows
                                            : c.unpackSkipPixels) = param;
            break;
        default: setError(GL_INVALID_ENUM);
    }
}

void glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
                  GLvoid* pixels) {
    if (refusedInsideBegin()) return;
    if (w < 0 || h < 0) return setError(GL_INVALID_VALUE);
    if (type != GL_UNSIGNED_BYTE || (format != GL_RGBA && format != GL_RGB))
        return setError(GL_INVALID_ENUM);  // the only read-backs the game and its tests make
    // RGBA needs no conversion, so ES writes straight into the caller's memory with the pack
    // alignment in force.
    if (format == GL_RGBA) return ES(glReadPixels)(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // ES reads RGBA for sure; RGB rows are packed here with the pack alignment.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    GLint alignment = 4;
    ES(glGetIntegerv)(GL_PACK_ALIGNMENT, &alignment);
    // The temporary buffer has no room for padding. With an alignment of 8, a row one pixel wide
    // would take 8 bytes instead of 4 and the read would run past its end. RGBA rows are multiples
    // of 4, so this value keeps them tight.
    ES(glPixelStorei)(GL_PACK_ALIGNMENT, 4);
    ES(glReadPixels)(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Gives the application its own setting back, since later reads and queries depend on it.
    ES(glPixelStorei)(GL_PACK_ALIGNMENT, alignment);
    // Rounds the row length up to the next multiple of the alignment. Five pixels take 15 bytes,
    // and with an alignment of 4 this gives 18 / 4 = 4 and a stride of 16.
    const size_t stride = (static_cast<size_t>(w) * 3 + alignment - 1) / alignment * alignment;
    auto* out = static_cast<uint8_t*>(pixels);
    for (GLsizei row = 0; row < h; ++row)
        for (GLsizei col = 0; col < w; ++col)
            std::memcpy(out + row * stride + col * 3, &rgba[(static_cast<size_t>(row) * w + col) * 4],
                        3);
}

}  // namespace kgl
