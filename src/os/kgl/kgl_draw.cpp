// Immediate mode, the fixed-function pipeline as one shader program, and display lists.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "kgl_internal.h"

namespace kgl::detail {
namespace {

enum Attribute : GLuint { POSITION = 0, COLOUR = 1, NORMAL = 2, TEXCOORD = 3, LIT_POSITION = 4 };

// Lighting follows the GL 1.1 equations per vertex: emission, scene ambient, and per light
// attenuation x spot x (ambient + diffuse + specular), with an infinite or a local viewer.
// "#version 100" is GLSL ES 1.00, which WebGL takes and desktop GL takes as well.
const char* const VERTEX_SHADER = R"(#version 100
attribute vec4 aPosition;
attribute vec4 aColour;
attribute vec3 aNormal;
attribute vec4 aTexCoord;
attribute vec4 aLitPosition;
uniform mat4 uModelView;
uniform mat4 uProjection;
uniform mat4 uTextureMatrix;
uniform mat3 uNormalMatrix;
uniform bool uLighting;
uniform bool uNormalize;
uniform bool uLocalViewer;
uniform bool uSphereS;
uniform bool uSphereT;
uniform int uColourMaterial;
uniform vec4 uMatAmbient;
uniform vec4 uMatDiffuse;
uniform vec4 uMatSpecular;
uniform vec4 uMatEmission;
uniform float uMatShininess;
uniform vec4 uSceneAmbient;
uniform bool uLightOn[8];
uniform vec4 uLightPosition[8];
uniform vec4 uLightAmbient[8];
uniform vec4 uLightDiffuse[8];
uniform vec4 uLightSpecular[8];
uniform vec3 uSpotDirection[8];
uniform vec4 uLightParams[8];  // spot exponent, cosine of the cut-off (-2: none), k0, k1
uniform float uLightQuadratic[8];
varying vec4 vColour;
varying vec4 vTexCoord;

vec3 eyeNormal() {
    vec3 n = uNormalMatrix * aNormal;
    float len = length(n);
    if (uNormalize && len > 0.0) n /= len;
    return n;
}

void main() {
    vec4 eye = uModelView * aPosition;
    gl_Position = uProjection * eye;
    gl_PointSize = 1.0;
    vec3 n = eyeNormal();
    vec4 colour = aColour;
    if (uLighting) {
        vec4 ambient = uMatAmbient;
        vec4 diffuse = uMatDiffuse;
        vec4 specular = uMatSpecular;
        vec4 emission = uMatEmission;
        if (uColourMaterial == 1) ambient = aColour;
        else if (uColourMaterial == 2) diffuse = aColour;
        else if (uColourMaterial == 3) specular = aColour;
        else if (uColourMaterial == 4) emission = aColour;
        else if (uColourMaterial == 5) { ambient = aColour; diffuse = aColour; }
        vec4 litEye = uModelView * aLitPosition;
        vec3 v = litEye.xyz / litEye.w;
        vec3 sum = emission.rgb + ambient.rgb * uSceneAmbient.rgb;
        for (int i = 0; i < 8; ++i) {
            if (!uLightOn[i]) continue;
            vec3 vp;
            float attenuation = 1.0;
            if (uLightPosition[i].w != 0.0) {
                vec3 d = uLightPosition[i].xyz / uLightPosition[i].w - v;
                float dist = length(d);
                vp = dist > 0.0 ? d / dist : vec3(0.0, 0.0, 1.0);
                attenuation = 1.0 / (uLightParams[i].z + uLightParams[i].w * dist +
                                     uLightQuadratic[i] * dist * dist);
            } else {
                vp = normalize(uLightPosition[i].xyz);
            }
            float spot = 1.0;
            if (uLightParams[i].y > -1.5) {
                float s = dot(-vp, normalize(uSpotDirection[i]));
                if (s < uLightParams[i].y) spot = 0.0;
                else if (uLightParams[i].x > 0.0) spot = pow(max(s, 0.0), uLightParams[i].x);
            }
            vec3 term = ambient.rgb * uLightAmbient[i].rgb;
            float nDotVp = dot(n, vp);
            if (nDotVp > 0.0) {
                term += nDotVp * diffuse.rgb * uLightDiffuse[i].rgb;
                vec3 h = uLocalViewer ? vp - normalize(v) : vp + vec3(0.0, 0.0, 1.0);
                float nDotH = max(dot(n, normalize(h)), 0.0);
                float highlight = uMatShininess > 0.0 ? pow(nDotH, uMatShininess) : 1.0;
                term += highlight * specular.rgb * uLightSpecular[i].rgb;
            }
            sum += attenuation * spot * term;
        }
        colour = vec4(sum, diffuse.a);
    }
    vColour = clamp(colour, 0.0, 1.0);
    vec4 tc = aTexCoord;
    if (uSphereS || uSphereT) {
        vec3 u = normalize(eye.xyz);
        vec3 r = u - 2.0 * n * dot(n, u);
        float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
        if (uSphereS) tc.s = r.x / m + 0.5;
        if (uSphereT) tc.t = r.y / m + 0.5;
    }
    vTexCoord = uTextureMatrix * tc;
}
)";

// Texture environments as GL 1.1 defines them per base format; channels a format lacks are
// stored as texturing reads them (colour 1 for alpha textures, alpha 1 for colour ones).
const char* const FRAGMENT_SHADER = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform bool uTexturing;
uniform sampler2D uTexture;
uniform int uTexEnv;  // 0 modulate, 1 replace, 2 decal, 3 blend
uniform bool uTexHasColour;
uniform bool uTexHasAlpha;
uniform bool uTexIntensity;
uniform vec4 uTexEnvColour;
varying vec4 vColour;
varying vec4 vTexCoord;

void main() {
    vec4 c = vColour;
    if (uTexturing) {
        vec4 t = texture2D(uTexture, vTexCoord.xy / vTexCoord.w);
        if (uTexEnv == 0) {
            c *= t;
        } else if (uTexEnv == 1) {
            if (uTexHasColour) c.rgb = t.rgb;
            if (uTexHasAlpha) c.a = t.a;
        } else if (uTexEnv == 2) {
            c.rgb = uTexHasAlpha ? mix(c.rgb, t.rgb, t.a) : t.rgb;
        } else {
            if (uTexHasColour) c.rgb = mix(c.rgb, uTexEnvColour.rgb, t.rgb);
            if (uTexIntensity) c.a = mix(c.a, uTexEnvColour.a, t.a);
            else if (uTexHasAlpha) c.a *= t.a;
        }
    }
    gl_FragColor = c;
}
)";

GLuint compile(GLenum type, const char* source) {
    GLuint shader = ES(glCreateShader)(type);
    ES(glShaderSource)(shader, 1, &source, nullptr);
    ES(glCompileShader)(shader);
    GLint ok = 0;
    ES(glGetShaderiv)(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        ES(glGetShaderInfoLog)(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "kgl: shader does not compile: %s\n", log);
    }
    return shader;
}

}  // namespace

void setupProgram(Context& c) {
    Program& p = c.program;
    p.uploaded.clear();
    p.known.clear();
    p.attributesSet = false;
    GLuint vs = compile(GL_VERTEX_SHADER, VERTEX_SHADER);
    GLuint fs = compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    p.program = ES(glCreateProgram)();
    ES(glAttachShader)(p.program, vs);
    ES(glAttachShader)(p.program, fs);
    ES(glBindAttribLocation)(p.program, POSITION, "aPosition");
    ES(glBindAttribLocation)(p.program, COLOUR, "aColour");
    ES(glBindAttribLocation)(p.program, NORMAL, "aNormal");
    ES(glBindAttribLocation)(p.program, TEXCOORD, "aTexCoord");
    ES(glBindAttribLocation)(p.program, LIT_POSITION, "aLitPosition");
    ES(glLinkProgram)(p.program);
    ES(glDeleteShader)(vs);
    ES(glDeleteShader)(fs);
    GLint ok = 0;
    ES(glGetProgramiv)(p.program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        ES(glGetProgramInfoLog)(p.program, sizeof log, nullptr, log);
        std::fprintf(stderr, "kgl: shader program does not link: %s\n", log);
    }
    auto at = [&](const char* name) { return ES(glGetUniformLocation)(p.program, name); };
    p.modelView = at("uModelView");
    p.projection = at("uProjection");
    p.textureMatrix = at("uTextureMatrix");
    p.normalMatrix = at("uNormalMatrix");
    p.lighting = at("uLighting");
    p.normalize = at("uNormalize");
    p.localViewer = at("uLocalViewer");
    p.sphereS = at("uSphereS");
    p.sphereT = at("uSphereT");
    p.colourMaterial = at("uColourMaterial");
    p.matAmbient = at("uMatAmbient");
    p.matDiffuse = at("uMatDiffuse");
    p.matSpecular = at("uMatSpecular");
    p.matEmission = at("uMatEmission");
    p.matShininess = at("uMatShininess");
    p.sceneAmbient = at("uSceneAmbient");
    p.lightOn = at("uLightOn");
    p.lightPosition = at("uLightPosition");
    p.lightAmbient = at("uLightAmbient");
    p.lightDiffuse = at("uLightDiffuse");
    p.lightSpecular = at("uLightSpecular");
    p.spotDirection = at("uSpotDirection");
    p.lightParams = at("uLightParams");
    p.lightQuadratic = at("uLightQuadratic");
    p.texturing = at("uTexturing");
    p.sampler = at("uTexture");
    p.texEnv = at("uTexEnv");
    p.texHasColour = at("uTexHasColour");
    p.texHasAlpha = at("uTexHasAlpha");
    p.texIntensity = at("uTexIntensity");
    p.texEnvColour = at("uTexEnvColour");
    ES(glUseProgram)(p.program);
    ES(glUniform1i)(p.sampler, 0);
}

void releaseProgram(Context& c) {
    if (c.program.program) ES(glDeleteProgram)(c.program.program);
    c.program.program = 0;
}

namespace {

int colourMaterialIndex(const Context& c) {
    if (!c.colourMaterial) return 0;
    switch (c.colourMaterialMode) {
        case GL_AMBIENT: return 1;
        case GL_DIFFUSE: return 2;
        case GL_SPECULAR: return 3;
        case GL_EMISSION: return 4;
        default: return 5;
    }
}

void uploadLighting(const Program& p, const LightingUniforms& u) {
    const Material& m = u.material;
    ES(glUniform1i)(p.localViewer, u.localViewer);
    ES(glUniform1i)(p.colourMaterial, u.colourMaterial);
    ES(glUniform4fv)(p.matAmbient, 1, m.ambient.data());
    ES(glUniform4fv)(p.matDiffuse, 1, m.diffuse.data());
    ES(glUniform4fv)(p.matSpecular, 1, m.specular.data());
    ES(glUniform4fv)(p.matEmission, 1, m.emission.data());
    ES(glUniform1f)(p.matShininess, m.shininess);
    ES(glUniform4fv)(p.sceneAmbient, 1, u.sceneAmbient.data());
    GLint on[MAX_LIGHTS];
    float position[MAX_LIGHTS][4], ambient[MAX_LIGHTS][4], diffuse[MAX_LIGHTS][4];
    float specular[MAX_LIGHTS][4], direction[MAX_LIGHTS][3], params[MAX_LIGHTS][4];
    float quadratic[MAX_LIGHTS];
    for (int i = 0; i < MAX_LIGHTS; ++i) {
        const Light& l = u.lights[i];
        on[i] = l.enabled;
        std::copy(l.position.begin(), l.position.end(), position[i]);
        std::copy(l.ambient.begin(), l.ambient.end(), ambient[i]);
        std::copy(l.diffuse.begin(), l.diffuse.end(), diffuse[i]);
        std::copy(l.specular.begin(), l.specular.end(), specular[i]);
        std::copy(l.spotDirection.begin(), l.spotDirection.end(), direction[i]);
        params[i][0] = l.spotExponent;
        params[i][1] = l.spotCutoff == 180
                           ? -2.0f
                           : static_cast<float>(std::cos(l.spotCutoff * M_PI / 180.0));
        params[i][2] = l.constantAttenuation;
        params[i][3] = l.linearAttenuation;
        quadratic[i] = l.quadraticAttenuation;
    }
    ES(glUniform1iv)(p.lightOn, MAX_LIGHTS, on);
    ES(glUniform4fv)(p.lightPosition, MAX_LIGHTS, &position[0][0]);
    ES(glUniform4fv)(p.lightAmbient, MAX_LIGHTS, &ambient[0][0]);
    ES(glUniform4fv)(p.lightDiffuse, MAX_LIGHTS, &diffuse[0][0]);
    ES(glUniform4fv)(p.lightSpecular, MAX_LIGHTS, &specular[0][0]);
    ES(glUniform3fv)(p.spotDirection, MAX_LIGHTS, &direction[0][0]);
    ES(glUniform4fv)(p.lightParams, MAX_LIGHTS, &params[0][0]);
    ES(glUniform1fv)(p.lightQuadratic, MAX_LIGHTS, quadratic);
}

// Whether `values` differ from what the uniform at `location` last got; notes them.
bool changed(Program& p, GLint location, const float* values, size_t count) {
    if (location < 0) return false;
    const auto at = static_cast<size_t>(location);
    if (at >= p.uploaded.size()) {
        p.uploaded.resize(at + 1);
        p.known.resize(at + 1, false);
    }
    auto& last = p.uploaded[at];
    if (p.known[at] && std::equal(values, values + count, last.begin())) return false;
    std::copy(values, values + count, last.begin());
    p.known[at] = true;
    return true;
}

void setInt(Program& p, GLint location, int value) {
    const float v = static_cast<float>(value);
    if (changed(p, location, &v, 1)) ES(glUniform1i)(location, value);
}

void setVec4(Program& p, GLint location, const float* value) {
    if (changed(p, location, value, 4)) ES(glUniform4fv)(location, 1, value);
}

void setMatrix4(Program& p, GLint location, const float* value) {
    if (changed(p, location, value, 16)) ES(glUniformMatrix4fv)(location, 1, GL_FALSE, value);
}

void setMatrix3(Program& p, GLint location, const float* value) {
    if (changed(p, location, value, 9)) ES(glUniformMatrix3fv)(location, 1, GL_FALSE, value);
}

void loadUniforms(Context& c) {
    Program& p = c.program;
    ES(glUseProgram)(p.program);
    setMatrix4(p, p.modelView, c.modelView.back().m.data());
    setMatrix4(p, p.projection, c.projection.back().m.data());
    setMatrix4(p, p.textureMatrix, c.textureMatrix.back().m.data());
    const auto normal = normalMatrix(c.modelView.back());
    setMatrix3(p, p.normalMatrix, normal.data());
    setInt(p, p.lighting, c.lighting);
    setInt(p, p.normalize, c.normalize);
    setInt(p, p.sphereS, c.texGenS && c.texGenModeS == GL_SPHERE_MAP);
    setInt(p, p.sphereT, c.texGenT && c.texGenModeT == GL_SPHERE_MAP);
    if (c.lighting) {
        // One-sided lighting: every face is lit with the front material.
        const LightingUniforms now{c.lights, c.front, c.sceneAmbient, c.localViewer,
                                   colourMaterialIndex(c)};
        if (!c.lightingUploaded || !(now == c.uploadedLighting)) {
            uploadLighting(p, now);
            c.uploadedLighting = now;
            c.lightingUploaded = true;
        }
    }
    // A disabled target or an incomplete texture draws untextured, as GL 1.1 says.
    const auto texture = c.textures.find(c.boundTexture);
    const bool texturing =
        c.texture2D && texture != c.textures.end() && textureComplete(texture->second);
    setInt(p, p.texturing, texturing);
    if (texturing) {
        const GLenum base = texture->second.baseFormat;
        int env = 0;
        switch (c.texEnvMode) {
            case GL_REPLACE: env = 1; break;
            case GL_DECAL: env = 2; break;
            case GL_BLEND: env = 3; break;
            default: env = 0; break;
        }
        setInt(p, p.texEnv, env);
        setInt(p, p.texHasColour, base != GL_ALPHA);
        setInt(p, p.texHasAlpha, base == GL_ALPHA || base == GL_RGBA ||
                                     base == GL_LUMINANCE_ALPHA || base == GL_INTENSITY);
        setInt(p, p.texIntensity, base == GL_INTENSITY);
        setVec4(p, p.texEnvColour, c.texEnvColour.data());
    }
}

// The primitive as ES triangles, lines or points, each with its provoking vertex last (GL's
// flat-shading vertex: the last of a triangle, line or quad, the first of a polygon).
GLenum expand(Context& c) {
    const auto& in = c.vertices;
    auto& out = c.expanded;
    out.clear();
    const size_t n = in.size();
    auto triangle = [&](size_t a, size_t b, size_t d, size_t provoking) {
        for (size_t k : {a, b, d}) out.push_back(in[k]);
        if (c.shadeModel == GL_FLAT)
            for (size_t k = out.size() - 3; k < out.size(); ++k) {
                std::memcpy(out[k].colour, in[provoking].colour, sizeof out[k].colour);
                std::memcpy(out[k].normal, in[provoking].normal, sizeof out[k].normal);
                std::memcpy(out[k].litPosition, in[provoking].position, sizeof out[k].litPosition);
            }
    };
    auto line = [&](size_t a, size_t b) {
        out.push_back(in[a]);
        out.push_back(in[b]);
        if (c.shadeModel == GL_FLAT) {
            Vertex& first = out[out.size() - 2];
            std::memcpy(first.colour, in[b].colour, sizeof first.colour);
            std::memcpy(first.normal, in[b].normal, sizeof first.normal);
            std::memcpy(first.litPosition, in[b].position, sizeof first.litPosition);
        }
    };
    switch (c.primitive) {
        case GL_POINTS: out = in; return GL_POINTS;
        case GL_LINES:
            for (size_t i = 0; i + 1 < n; i += 2) line(i, i + 1);
            return GL_LINES;
        case GL_LINE_STRIP:
        case GL_LINE_LOOP:
            for (size_t i = 0; i + 1 < n; ++i) line(i, i + 1);
            if (c.primitive == GL_LINE_LOOP && n > 2) line(n - 1, 0);
            return GL_LINES;
        case GL_TRIANGLES:
            for (size_t i = 0; i + 2 < n; i += 3) triangle(i, i + 1, i + 2, i + 2);
            break;
        case GL_TRIANGLE_STRIP:
            for (size_t i = 0; i + 2 < n; ++i)
                if (i % 2 == 0) triangle(i, i + 1, i + 2, i + 2);
                else triangle(i + 1, i, i + 2, i + 2);
            break;
        case GL_TRIANGLE_FAN:
            for (size_t i = 1; i + 1 < n; ++i) triangle(0, i, i + 1, i + 1);
            break;
        case GL_QUADS:
            for (size_t i = 0; i + 3 < n; i += 4) {
                triangle(i, i + 1, i + 2, i + 3);
                triangle(i, i + 2, i + 3, i + 3);
            }
            break;
        case GL_QUAD_STRIP:
            for (size_t i = 0; i + 3 < n; i += 2) {
                triangle(i, i + 1, i + 2, i + 3);
                triangle(i + 1, i + 3, i + 2, i + 3);
            }
            break;
        case GL_POLYGON:
            for (size_t i = 1; i + 1 < n; ++i) triangle(0, i, i + 1, 0);
            break;
        default: break;
    }
    return GL_TRIANGLES;
}

void draw(Context& c) {
    // Whole smooth-shaded triangles are drawn as they came (a mesh's thousands of vertices
    // are not copied once more).
    const bool asTheyCame = c.primitive == GL_TRIANGLES && c.shadeModel != GL_FLAT &&
                            c.vertices.size() % 3 == 0;
    const GLenum mode = asTheyCame ? GL_TRIANGLES : expand(c);
    const std::vector<Vertex>& vertices = asTheyCame ? c.vertices : c.expanded;
    if (vertices.empty()) return;
    loadUniforms(c);
    ES(glBindBuffer)(GL_ARRAY_BUFFER, c.vertexBuffer);
    ES(glBufferData)(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                   vertices.data(), GL_STREAM_DRAW);
    if (!c.program.attributesSet) {
        // They keep pointing into the same buffer as its contents change.
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        auto attribute = [&](GLuint index, GLint size, size_t offset) {
            ES(glEnableVertexAttribArray)(index);
            ES(glVertexAttribPointer)(index, size, GL_FLOAT, GL_FALSE, stride,
                                    reinterpret_cast<const void*>(offset));
        };
        attribute(POSITION, 4, offsetof(Vertex, position));
        attribute(COLOUR, 4, offsetof(Vertex, colour));
        attribute(NORMAL, 3, offsetof(Vertex, normal));
        attribute(TEXCOORD, 4, offsetof(Vertex, texCoord));
        attribute(LIT_POSITION, 4, offsetof(Vertex, litPosition));
        c.program.attributesSet = true;
    }
    const auto texture = c.textures.find(c.boundTexture);
    ES(glActiveTexture)(GL_TEXTURE0);
    ES(glBindTexture)(GL_TEXTURE_2D, texture != c.textures.end() ? texture->second.esName : 0);
    ES(glDrawArrays)(mode, 0, static_cast<GLsizei>(vertices.size()));
}

void addVertex(float x, float y, float z, float w) {
    Context& c = context();
    if (!c.inBegin) return;  // outside glBegin/glEnd a vertex draws nothing (GL: undefined)
    Vertex v{};
    const float position[4] = {x, y, z, w};
    std::memcpy(v.position, position, sizeof position);
    std::memcpy(v.litPosition, position, sizeof position);
    std::copy(c.colour.begin(), c.colour.end(), v.colour);
    std::copy(c.normal.begin(), c.normal.end(), v.normal);
    std::copy(c.texCoord.begin(), c.texCoord.end(), v.texCoord);
    c.vertices.push_back(v);
}

void setColour(float r, float g, float b, float a) {
    context().colour = {r, g, b, a};
}

}  // namespace
}  // namespace kgl::detail

namespace kgl {

using namespace detail;

void glBegin(GLenum mode) {
    if (compiled([=] { glBegin(mode); })) return;
    Context& c = context();
    if (c.inBegin) return setError(GL_INVALID_OPERATION);
    if (mode > GL_POLYGON) return setError(GL_INVALID_ENUM);
    c.inBegin = true;
    c.primitive = mode;
    c.vertices.clear();
}

void glEnd() {
    if (compiled([] { glEnd(); })) return;
    Context& c = context();
    if (!c.inBegin) return setError(GL_INVALID_OPERATION);
    c.inBegin = false;
    draw(c);
}

void glVertex4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
    if (compiled([=] { glVertex4f(x, y, z, w); })) return;
    addVertex(x, y, z, w);
}
void glVertex2f(GLfloat x, GLfloat y) { glVertex4f(x, y, 0, 1); }
void glVertex2i(GLint x, GLint y) { glVertex4f(static_cast<float>(x), static_cast<float>(y), 0, 1); }
void glVertex2d(GLdouble x, GLdouble y) {
    glVertex4f(static_cast<float>(x), static_cast<float>(y), 0, 1);
}
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { glVertex4f(x, y, z, 1); }
void glVertex3d(GLdouble x, GLdouble y, GLdouble z) {
    glVertex4f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), 1);
}
void glVertex3i(GLint x, GLint y, GLint z) {
    glVertex4f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), 1);
}
void glVertex3fv(const GLfloat* v) { glVertex4f(v[0], v[1], v[2], 1); }

void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    if (compiled([=] { glNormal3f(x, y, z); })) return;
    context().normal = {x, y, z};
}
void glNormal3d(GLdouble x, GLdouble y, GLdouble z) {
    glNormal3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}
void glNormal3fv(const GLfloat* v) { glNormal3f(v[0], v[1], v[2]); }

void glTexCoord2f(GLfloat s, GLfloat t) {
    if (compiled([=] { glTexCoord2f(s, t); })) return;
    context().texCoord = {s, t, 0, 1};
}
void glTexCoord2d(GLdouble s, GLdouble t) {
    glTexCoord2f(static_cast<float>(s), static_cast<float>(t));
}
void glTexCoord2i(GLint s, GLint t) { glTexCoord2f(static_cast<float>(s), static_cast<float>(t)); }
void glTexCoord2fv(const GLfloat* v) { glTexCoord2f(v[0], v[1]); }

void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    if (compiled([=] { glColor4f(r, g, b, a); })) return;
    setColour(r, g, b, a);
}
void glColor3f(GLfloat r, GLfloat g, GLfloat b) { glColor4f(r, g, b, 1); }
void glColor3d(GLdouble r, GLdouble g, GLdouble b) {
    glColor4f(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1);
}
void glColor3fv(const GLfloat* v) { glColor4f(v[0], v[1], v[2], 1); }
void glColor4fv(const GLfloat* v) { glColor4f(v[0], v[1], v[2], v[3]); }
void glColor4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
    glColor4f(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}
void glColor3ub(GLubyte r, GLubyte g, GLubyte b) { glColor4ub(r, g, b, 255); }

// ---- Display lists ----

GLuint glGenLists(GLsizei range) {
    if (refusedInsideBegin()) return 0;
    if (range < 0) {
        setError(GL_INVALID_VALUE);
        return 0;
    }
    if (range == 0) return 0;
    Context& c = context();
    // The first run of `range` unused names.
    GLuint first = 1;
    for (auto it = c.lists.lower_bound(first); it != c.lists.end(); ++it) {
        if (it->first >= first + static_cast<GLuint>(range)) break;
        first = it->first + 1;
    }
    for (GLuint name = first; name < first + static_cast<GLuint>(range); ++name) c.lists[name];
    return first;
}

void glDeleteLists(GLuint list, GLsizei range) {
    if (refusedInsideBegin()) return;
    if (range < 0) return setError(GL_INVALID_VALUE);
    Context& c = context();
    for (GLuint name = list; name < list + static_cast<GLuint>(range); ++name) c.lists.erase(name);
}

GLboolean glIsList(GLuint list) {
    if (refusedInsideBegin()) return GL_FALSE;
    return context().lists.count(list) ? GL_TRUE : GL_FALSE;
}

void glNewList(GLuint list, GLenum mode) {
    if (refusedInsideBegin()) return;
    Context& c = context();
    if (list == 0) return setError(GL_INVALID_VALUE);
    if (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE) return setError(GL_INVALID_ENUM);
    if (c.compilingList != 0) return setError(GL_INVALID_OPERATION);
    c.compilingList = list;
    c.compileMode = mode;
    c.compiling.clear();
}

void glEndList() {
    if (refusedInsideBegin()) return;
    Context& c = context();
    if (c.compilingList == 0) return setError(GL_INVALID_OPERATION);
    c.lists[c.compilingList] = std::move(c.compiling);
    c.compiling.clear();
    c.compilingList = 0;
    c.compileMode = 0;
}

void glCallList(GLuint list) {
    if (compiled([=] { glCallList(list); })) return;
    Context& c = context();
    auto it = c.lists.find(list);
    if (it == c.lists.end() || c.callDepth >= MAX_LIST_NESTING) return;  // as GL: ignored
    ++c.callDepth;
    // A list may redefine or delete lists while it runs, so it runs from a copy; and what it
    // runs is not recorded again into a list compiled and executed around it.
    const std::vector<Command> commands = it->second;
    const GLuint compilingList = c.compilingList;
    c.compilingList = 0;
    for (const Command& command : commands) command();
    c.compilingList = compilingList;
    --c.callDepth;
}

void glCallLists(GLsizei n, GLenum type, const GLvoid* lists) {
    if (n < 0) return setError(GL_INVALID_VALUE);
    const auto* bytes = static_cast<const uint8_t*>(lists);
    std::vector<GLuint> names;
    names.reserve(static_cast<size_t>(n));
    for (GLsizei i = 0; i < n; ++i) {
        GLuint name = 0;
        switch (type) {
            case GL_BYTE: name = static_cast<GLuint>(reinterpret_cast<const GLbyte*>(bytes)[i]); break;
            case GL_UNSIGNED_BYTE: name = bytes[i]; break;
            case GL_SHORT: name = static_cast<GLuint>(reinterpret_cast<const GLshort*>(bytes)[i]); break;
            case GL_UNSIGNED_SHORT: name = reinterpret_cast<const GLushort*>(bytes)[i]; break;
            case GL_INT: name = static_cast<GLuint>(reinterpret_cast<const GLint*>(bytes)[i]); break;
            case GL_UNSIGNED_INT: name = reinterpret_cast<const GLuint*>(bytes)[i]; break;
            case GL_FLOAT: name = static_cast<GLuint>(reinterpret_cast<const GLfloat*>(bytes)[i]); break;
            default: return setError(GL_INVALID_ENUM);
        }
        names.push_back(name);
    }
    // The names are taken now and the base when the call runs, also inside a list.
    if (compiled([=] {
            for (GLuint name : names) glCallList(context().listBase + name);
        }))
        return;
    for (GLuint name : names) glCallList(context().listBase + name);
}

void glListBase(GLuint base) {
    if (compiled([=] { glListBase(base); }) || refusedInsideBegin()) return;
    context().listBase = base;
}

}  // namespace kgl
