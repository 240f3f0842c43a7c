// The fixed-function pipeline as one shader program: its sources, and making it.
#include <cstdio>

#include "kgl_internal.h"

namespace kgl::detail {
namespace {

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

// Hands back the shader name even when compiling fails. The log goes to stderr, and the link in
// setupProgram then fails and reports as well.
GLuint compile(GLenum type, const char* source) {
    GLuint shader = ES(glCreateShader)(type);
    // One string with null lengths means the source is read up to its terminating zero.
    ES(glShaderSource)(shader, 1, &source, nullptr);
    ES(glCompileShader)(shader);
    GLint ok = 0;
    ES(glGetShaderiv)(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled, so the print below has a terminated string even if no log is written; a
        // longer log is cut to fit.
        char log[1024] = {};
        ES(glGetShaderInfoLog)(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "kgl: shader does not compile: %s\n", log);
    }
    return shader;
}

}  // namespace

// Builds the program in the current ES context and leaves it in use. It overwrites the old program
// name without deleting it, so releaseProgram has to come first where an older program still lives
// in this context.
void setupProgram(Context& c) {
    Program& p = c.program;
    // What was noted about an earlier program no longer holds: a newly linked one starts with its
    // uniforms at zero and may place them elsewhere.
    p.uploaded.clear();
    p.known.clear();
    p.attributesSet = false;
    GLuint vs = compile(GL_VERTEX_SHADER, VERTEX_SHADER);
    GLuint fs = compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    p.program = ES(glCreateProgram)();
    ES(glAttachShader)(p.program, vs);
    ES(glAttachShader)(p.program, fs);
    // Attribute indices take effect at the next link, so they are bound before glLinkProgram.
    // Fixed indices also spare a lookup of the attributes afterwards.
    ES(glBindAttribLocation)(p.program, POSITION, "aPosition");
    ES(glBindAttribLocation)(p.program, COLOUR, "aColour");
    ES(glBindAttribLocation)(p.program, NORMAL, "aNormal");
    ES(glBindAttribLocation)(p.program, TEXCOORD, "aTexCoord");
    // Lighting takes its vertex position from aLitPosition while gl_Position comes from aPosition,
    // so a vertex can be drawn in one place and lit as if in another.
    ES(glBindAttribLocation)(p.program, LIT_POSITION, "aLitPosition");
    ES(glLinkProgram)(p.program);
    // An attached shader is only marked for deletion and goes when the program does, so
    // releaseProgram has no shaders to free.
    ES(glDeleteShader)(vs);
    ES(glDeleteShader)(fs);
    GLint ok = 0;
    ES(glGetProgramiv)(p.program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        ES(glGetProgramInfoLog)(p.program, sizeof log, nullptr, log);
        std::fprintf(stderr, "kgl: shader program does not link: %s\n", log);
    }
    // A name that is misspelt or not active in the linked program gives -1, and ES silently
    // ignores uploads to -1. The strings must therefore match the shader text exactly.
    auto at = [&](const char* name) { return ES(glGetUniformLocation)(p.program, name); };
    p.modelView = at("uModelView");
    p.projection = at("uProjection");
    p.textureMatrix = at("uTextureMatrix");
    // Needed with lighting off too, because sphere mapping uses the same eye-space normal.
    p.normalMatrix = at("uNormalMatrix");
    p.lighting = at("uLighting");
    p.normalize = at("uNormalize");
    p.localViewer = at("uLocalViewer");
    // A set flag replaces that coordinate by the reflection lookup. A normal facing straight back
    // at the viewer reflects to (0, 0, 1), so m is 4 and both coordinates are 0.5.
    p.sphereS = at("uSphereS");
    p.sphereT = at("uSphereT");
    // 1 to 5 put the vertex colour in place of ambient, diffuse, specular, emission, or ambient
    // and diffuse together; 0 keeps the material. Lit alpha comes from diffuse, so only 2 and 5
    // let the vertex alpha through.
    p.colourMaterial = at("uColourMaterial");
    p.matAmbient = at("uMatAmbient");
    p.matDiffuse = at("uMatDiffuse");
    p.matSpecular = at("uMatSpecular");
    p.matEmission = at("uMatEmission");
    // Zero gives a highlight factor of 1, which avoids pow(0, 0), undefined in GLSL.
    p.matShininess = at("uMatShininess");
    p.sceneAmbient = at("uSceneAmbient");
    // The location of an array's bare name is that of its first element, so one upload with a
    // count can fill all eight lights.
    p.lightOn = at("uLightOn");
    // A w of 0 makes the light infinite: xyz is then a direction and attenuation stays 1.
    p.lightPosition = at("uLightPosition");
    p.lightAmbient = at("uLightAmbient");
    p.lightDiffuse = at("uLightDiffuse");
    p.lightSpecular = at("uLightSpecular");
    p.spotDirection = at("uSpotDirection");
    // The cut-off of -2 lies below any cosine, so the shader's test against -1.5 skips the spot.
    // With k0 = 1, k1 = 0 and a quadratic factor of 0.25, a light 2 units away is attenuated to 1
    // / (1 + 1) = 0.5.
    p.lightParams = at("uLightParams");
    p.lightQuadratic = at("uLightQuadratic");
    p.texturing = at("uTexturing");
    p.sampler = at("uTexture");
    p.texEnv = at("uTexEnv");
    // These flags say which channels the texture format really has. With replace and an alpha-only
    // texture, the fragment keeps its own colour and takes just the alpha.
    p.texHasColour = at("uTexHasColour");
    p.texHasAlpha = at("uTexHasAlpha");
    // Matters only for blend: with fragment alpha 0.8, environment alpha 0.2 and texel alpha 0.5,
    // an intensity texture gives the mix 0.5, another one with alpha the product 0.4.
    p.texIntensity = at("uTexIntensity");
    p.texEnvColour = at("uTexEnvColour");
    // glUniform1i writes to the program in use, so this has to come before it. The sampler then
    // stays on texture unit 0.
    ES(glUseProgram)(p.program);
    ES(glUniform1i)(p.sampler, 0);
}

void releaseProgram(Context& c) {
    if (c.program.program) ES(glDeleteProgram)(c.program.program);
    // Clearing the name makes a second call do nothing. The uniform locations keep their old
    // values until setupProgram looks them up again.
    c.program.program = 0;
}

}  // namespace kgl::detail
