// Lights, the light model, materials and colour material.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kgl_internal.h"

namespace kgl {

using namespace detail;

namespace {

// Null means the error is already set, so callers just return. Both bounds are tested before the
// subtraction, as GLenum is unsigned: 0x4007 gives lights[7], 0x4008 is refused.
Light* lightOf(GLenum light) {
    if (light < GL_LIGHT0 || light >= GL_LIGHT0 + MAX_LIGHTS) {
        setError(GL_INVALID_ENUM);
        return nullptr;
    }
    return &context().lights[light - GL_LIGHT0];
}

// Shared by the vector and scalar calls. The colour and position cases read four floats from p and
// the spot direction three, so a pointer to a single float may come only with a scalar parameter.
void setLight(GLenum light, GLenum pname, const GLfloat* p) {
    if (refusedInsideBegin()) return;
    Light* l = lightOf(light);
    if (!l) return;
    const Matrix& mv = context().modelView.back();
    switch (pname) {
        case GL_AMBIENT: std::copy(p, p + 4, l->ambient.begin()); break;
        case GL_DIFFUSE: std::copy(p, p + 4, l->diffuse.begin()); break;
        case GL_SPECULAR: std::copy(p, p + 4, l->specular.begin()); break;
        // Stored in eye coordinates, so later matrix changes do not move the light. Under a
        // translation of (0, 0, -5), the point (1, 2, 3, 1) becomes (1, 2, -2, 1); with w = 0 it
        // is a direction and stays as it is.
        case GL_POSITION: l->position = transform(mv, {p[0], p[1], p[2], p[3]}); break;
        case GL_SPOT_DIRECTION: {
            // With w = 0 the translation drops out, leaving rotation and scale. The result is not
            // normalized here.
            const Vec4 d = transform(mv, {p[0], p[1], p[2], 0});
            l->spotDirection = {d[0], d[1], d[2]};
            break;
        }
        case GL_SPOT_EXPONENT:
            if (p[0] < 0 || p[0] > 128) return setError(GL_INVALID_VALUE);
            l->spotExponent = p[0];
            break;
        case GL_SPOT_CUTOFF:
            // The half angle of the cone is 0 to 90 degrees, or exactly 180 for a light without a
            // cone. So 91 is refused, and the old value stays.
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

// Tells how many floats may be read from the caller's array. An unknown name counts as 1, so no
// more than that is read before the name is refused.
int valueCount(GLenum pname) {
    switch (pname) {
        case GL_AMBIENT: case GL_DIFFUSE: case GL_SPECULAR: case GL_POSITION: case GL_EMISSION:
        case GL_AMBIENT_AND_DIFFUSE: case GL_LIGHT_MODEL_AMBIENT: return 4;
        case GL_SPOT_DIRECTION: return 3;
        default: return 1;
    }
}

// Guards glLightf, which has one float to pass on: any other parameter would make setLight read
// beyond it.
bool scalarLightParameter(GLenum pname) {
    return pname == GL_SPOT_EXPONENT || pname == GL_SPOT_CUTOFF ||
           pname == GL_CONSTANT_ATTENUATION || pname == GL_LINEAR_ATTENUATION ||
           pname == GL_QUADRATIC_ATTENUATION;
}

}  // namespace

void glLightfv(GLenum light, GLenum pname, const GLfloat* params) {
    // The copy lets a list command own its values, as the caller may change or free the array
    // before the list runs. It also gives setLight four readable floats whatever the parameter,
    // the unused ones zero.
    std::array<float, 4> v{};
    std::copy(params, params + valueCount(pname), v.begin());
    // A position or direction is taken with the model-view matrix of the call, also in a list.
    if (compiled([=] { glLightfv(light, pname, v.data()); })) return;
    setLight(light, pname, v.data());
}

void glLightf(GLenum light, GLenum pname, GLfloat param) {
    if (compiled([=] { glLightf(light, pname, param); })) return;
    // Tested after the recording step, so a wrong name in a call that is only compiled raises its
    // error when the list runs.
    if (!scalarLightParameter(pname)) return setError(GL_INVALID_ENUM);
    setLight(light, pname, &param);
}

void glLighti(GLenum light, GLenum pname, GLint param) {
    // A plain conversion is enough because glLightf accepts no colours, whose integer forms GL
    // would scale.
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
        // Gives back the eye coordinates that setLight stored, not the numbers the program passed;
        // the spot direction likewise.
        case GL_POSITION: std::copy(l->position.begin(), l->position.end(), params); break;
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
        // Any value but zero turns the flag on. The flags and the ambient colour share the one
        // array v, which is why it always has four elements.
        case GL_LIGHT_MODEL_LOCAL_VIEWER: c.localViewer = v[0] != 0; break;
        case GL_LIGHT_MODEL_TWO_SIDE: c.twoSide = v[0] != 0; break;
        default: setError(GL_INVALID_ENUM);
    }
}

void glLightModelf(GLenum pname, GLfloat param) {
    // Refused before the forwarding, since glLightModelfv would copy four floats from the address
    // of this single one.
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
    // Visits front, then back, skipping the face not asked for. A bad name or shininess returns on
    // the first face visited, so with GL_FRONT_AND_BACK neither is changed.
    for (Material* m : {&c.front, &c.back}) {
        if ((m == &c.front && face == GL_BACK) || (m == &c.back && face == GL_FRONT)) continue;
        switch (pname) {
            case GL_AMBIENT: m->ambient = v; break;
            case GL_DIFFUSE: m->diffuse = v; break;
            case GL_SPECULAR: m->specular = v; break;
            case GL_EMISSION: m->emission = v; break;
            case GL_AMBIENT_AND_DIFFUSE: m->ambient = m->diffuse = v; break;
            case GL_SHININESS:
                if (v[0] < 0 || v[0] > 128) return setError(GL_INVALID_VALUE);
                m->shininess = v[0];
                break;
            default: return setError(GL_INVALID_ENUM);
        }
    }
}

void glMaterialf(GLenum face, GLenum pname, GLfloat param) {
    // Shininess is the one material parameter with a single value; the others would make
    // glMaterialfv read four floats from param.
    if (pname != GL_SHININESS) return setError(GL_INVALID_ENUM);
    glMaterialfv(face, pname, &param);
}

void glMateriali(GLenum face, GLenum pname, GLint param) {
    glMaterialf(face, pname, static_cast<float>(param));
}

void glGetMaterialfv(GLenum face, GLenum pname, GLfloat* params) {
    if (refusedInsideBegin()) return;
    // GL_FRONT_AND_BACK is valid for setting but not here, because the two materials can differ
    // and params receives one.
    if (face != GL_FRONT && face != GL_BACK) return setError(GL_INVALID_ENUM);
    Context& c = context();
    const Material& m = face == GL_FRONT ? c.front : c.back;
    // A tracked parameter reads as the current colour, which it follows.
    const bool tracked = c.colourMaterial && (c.colourMaterialFace == face ||
                                              c.colourMaterialFace == GL_FRONT_AND_BACK);
    // Chooses between the stored value and the current colour. With GL_AMBIENT_AND_DIFFUSE tracked
    // on this face, asking for diffuse gives c.colour, while specular still gives the material's
    // own.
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

// Sets what is tracked; whether tracking is on is the capability GL_COLOR_MATERIAL, kept in
// c.colourMaterial. Both names are checked before anything is stored, so a refused call changes
// nothing.
void glColorMaterial(GLenum face, GLenum mode) {
    if (compiled([=] { glColorMaterial(face, mode); }) || refusedInsideBegin()) return;
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK)
        return setError(GL_INVALID_ENUM);
    if (mode != GL_AMBIENT && mode != GL_DIFFUSE && mode != GL_SPECULAR && mode != GL_EMISSION &&
        mode != GL_AMBIENT_AND_DIFFUSE)
        return setError(GL_INVALID_ENUM);
    Context& c = context();
    // Must come before the two assignments, as the latch needs the old face and mode. If diffuse
    // follows red and the mode changes to ambient, diffuse keeps red; latched afterwards, it would
    // fall back to its earlier stored value.
    if (c.colourMaterial) latchColourMaterial(c);
    c.colourMaterialFace = face;
    c.colourMaterialMode = mode;
}

}  // namespace kgl
