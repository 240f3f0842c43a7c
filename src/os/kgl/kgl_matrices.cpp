// The matrix stacks and the calls that change them, GLU's among them.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kgl_internal.h"

namespace kgl {

using namespace detail;

// Changes the top matrix of whichever stack glMatrixMode selected. Each basic call first offers
// itself to compiled(), then checks refusedInsideBegin(), and only then validates and acts, so a
// recorded call raises its errors when it is played. The double and GLU variants build their
// values and pass through the float or basic calls, which do the recording for them. Matrices are
// 16 floats in column order, with the translation in elements 12 to 14.
void glMatrixMode(GLenum mode) {
    if (compiled([=] { glMatrixMode(mode); }) || refusedInsideBegin()) return;
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION && mode != GL_TEXTURE)
        return setError(GL_INVALID_ENUM);
    context().matrixMode = mode;
}

namespace {

// Gives the selected stack by reference and its size limit through depth, so push and pop share
// one choice of stack.
std::vector<Matrix>& currentStack(int* depth) {
    Context& c = context();
    switch (c.matrixMode) {
        case GL_PROJECTION: *depth = PROJECTION_STACK_DEPTH; return c.projection;
        case GL_TEXTURE: *depth = TEXTURE_STACK_DEPTH; return c.textureMatrix;
        default: *depth = MODELVIEW_STACK_DEPTH; return c.modelView;
    }
}

// The new matrix goes on the right, so it acts on vertices before what was there. After
// glTranslatef(5, 0, 0) and glScalef(2, 2, 2), x = 1 becomes 2 and then 7.
void multiplyCurrent(const Matrix& m) {
    Matrix& top = currentMatrix();
    top = multiply(top, m);
}

Matrix fromDoubles(const GLdouble* m) {
    Matrix r;
    for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(m[i]);
    return r;
}

void rotate(float angle, float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length == 0) return;  // no axis: nothing to turn about
    x /= length;
    y /= length;
    z /= length;
    const float radians = angle * static_cast<float>(M_PI / 180.0);
    const float s = std::sin(radians), co = std::cos(radians), t = 1 - co;
    Matrix r;
    // Each source row here is one column of the matrix. For 90 degrees about z, s is 1 and co is
    // 0, so the first column is (0, 1, 0) and the x axis turns onto y.
    r.m = {x * x * t + co,     y * x * t + z * s, x * z * t - y * s, 0,
           x * y * t - z * s,  y * y * t + co,    y * z * t + x * s, 0,
           x * z * t + y * s,  y * z * t - x * s, z * z * t + co,    0,
           0,                  0,                 0,                 1};
    multiplyCurrent(r);
}

}  // namespace

void glLoadIdentity() {
    if (compiled([] { glLoadIdentity(); }) || refusedInsideBegin()) return;
    currentMatrix() = Matrix{};
}

void glPushMatrix() {
    if (compiled([] { glPushMatrix(); }) || refusedInsideBegin()) return;
    int depth = 0;
    auto& stack = currentStack(&depth);
    // The size includes the bottom matrix, so a limit of 32 would allow 31 pushes.
    if (static_cast<int>(stack.size()) >= depth) return setError(GL_STACK_OVERFLOW);
    stack.push_back(stack.back());
}

void glPopMatrix() {
    if (compiled([] { glPopMatrix(); }) || refusedInsideBegin()) return;
    int depth = 0;
    auto& stack = currentStack(&depth);
    // The bottom matrix has to stay, since glPushMatrix and the matrix queries read back() without
    // a check.
    if (stack.size() <= 1) return setError(GL_STACK_UNDERFLOW);
    stack.pop_back();
}

void glLoadMatrixf(const GLfloat* m) {
    Matrix r;
    // The 16 values are copied before recording, so the command owns them and the caller may reuse
    // its array before the list is played.
    std::copy(m, m + 16, r.m.begin());
    if (compiled([=] { glLoadMatrixf(r.m.data()); }) || refusedInsideBegin()) return;
    currentMatrix() = r;
}

void glLoadMatrixd(const GLdouble* m) {
    Matrix r = fromDoubles(m);
    // Only the float call records, so a list holds this once, already narrowed.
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
    // A new Matrix is the identity, which is why only the three translation elements are set.
    Matrix t;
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
    if (l == r || b == t || n == f) return setError(GL_INVALID_VALUE);
    // With l = 0, r = 640, b = 480 and t = 0, x = 0 maps to -1 and x = 640 to 1, while y = 0 maps
    // to 1, which puts the origin at the top left.
    GLdouble m[16] = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -2 / (f - n), 0,
                      -(r + l) / (r - l), -(t + b) / (t - b), -(f + n) / (f - n), 1};
    multiplyCurrent(fromDoubles(m));
}

void glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    if (compiled([=] { glFrustum(l, r, b, t, n, f); }) || refusedInsideBegin()) return;
    if (n <= 0 || f <= 0 || l == r || b == t || n == f) return setError(GL_INVALID_VALUE);
    // The -1 in element 11 makes w equal to -z. With n = 1 and f = 3, elements 10 and 14 are -2
    // and -3, so z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1.
    GLdouble m[16] = {2 * n / (r - l), 0, 0, 0, 0, 2 * n / (t - b), 0, 0,
                      (r + l) / (r - l), (t + b) / (t - b), -(f + n) / (f - n), -1,
                      0, 0, -2 * f * n / (f - n), 0};
    multiplyCurrent(fromDoubles(m));
}

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    const double radians = fovy / 2 * M_PI / 180;
    const double deltaZ = zFar - zNear, sine = std::sin(radians);
    if (deltaZ == 0 || sine == 0 || aspect == 0) return;  // GLU leaves the matrix alone
    // A fovy of 90 gives a half angle of 45 degrees and a cotangent of 1; an aspect of 2 then
    // halves the x scale to 0.5.
    const double cotangent = std::cos(radians) / sine;
    GLdouble m[16] = {cotangent / aspect, 0, 0, 0, 0, cotangent, 0, 0,
                      0, 0, -(zFar + zNear) / deltaZ, -1, 0, 0, -2 * zNear * zFar / deltaZ, 0};
    glMultMatrixd(m);
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY,
               GLdouble centreZ, GLdouble upX, GLdouble upY, GLdouble upZ) {
    auto normalise = [](double* v) {
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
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
    // side and forward are perpendicular unit vectors here, so trueUp has unit length without
    // normalising. The caller's up only needs a direction, as its length drops out when side is
    // normalised.
    cross(side, forward, trueUp);
    GLdouble m[16] = {side[0], trueUp[0], -forward[0], 0, side[1], trueUp[1], -forward[1], 0,
                      side[2], trueUp[2], -forward[2], 0, 0, 0, 0, 1};
    glMultMatrixd(m);
    // Multiplied last, so it acts first: the eye moves to the origin and then the view turns. An
    // eye at (0, 0, 5) looking at the origin with y up gives no turn, only a shift of -5 in z.
    glTranslated(-eyeX, -eyeY, -eyeZ);
}

void gluOrtho2D(GLdouble l, GLdouble r, GLdouble b, GLdouble t) { glOrtho(l, r, b, t, -1, 1); }

}  // namespace kgl
