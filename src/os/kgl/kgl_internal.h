// The layer's state and the helpers its parts share. ES calls are always written ES(glName),
// as kgl_es.h of the ES the layer is built for (native/ or webgl/) names them.
#pragma once

#include "kgl_es.h"

#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "kgl.h"

namespace kgl::detail {

// The program's vertex attributes (kgl_program.cpp, kgl_draw.cpp).
enum Attribute : GLuint { POSITION = 0, COLOUR = 1, NORMAL = 2, TEXCOORD = 3, LIT_POSITION = 4 };

constexpr int MAX_LIGHTS = 8;
constexpr int MAX_LIST_NESTING = 64;
// Stack depths of the common Windows drivers (the GL minimum for projection and texture is 2).
constexpr int MODELVIEW_STACK_DEPTH = 32;
constexpr int PROJECTION_STACK_DEPTH = 4;
constexpr int TEXTURE_STACK_DEPTH = 4;

// Column-major, as GL stores matrices.
struct Matrix {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
Matrix multiply(const Matrix& a, const Matrix& b);
std::array<float, 4> transform(const Matrix& a, const std::array<float, 4>& v);
// The inverse transpose of the upper 3 x 3 (row-major 3 x 3 result, column-major for GLSL).
std::array<float, 9> normalMatrix(const Matrix& a);

using Vec4 = std::array<float, 4>;

struct Light {
    bool enabled = false;
    Vec4 ambient{0, 0, 0, 1};
    Vec4 diffuse{0, 0, 0, 1};
    Vec4 specular{0, 0, 0, 1};
    Vec4 position{0, 0, 1, 0};  // eye coordinates
    std::array<float, 3> spotDirection{0, 0, -1};
    float spotExponent = 0;
    float spotCutoff = 180;
    float constantAttenuation = 1;
    float linearAttenuation = 0;
    float quadraticAttenuation = 0;
    bool operator==(const Light&) const = default;
};

struct Material {
    Vec4 ambient{0.2f, 0.2f, 0.2f, 1};
    Vec4 diffuse{0.8f, 0.8f, 0.8f, 1};
    Vec4 specular{0, 0, 0, 1};
    Vec4 emission{0, 0, 0, 1};
    float shininess = 0;
    bool operator==(const Material&) const = default;
};

// What the lighting uniforms of the program hold, so that an unchanged set is not sent again
// (each uniform call is a call into JavaScript in the browser).
struct LightingUniforms {
    std::array<Light, MAX_LIGHTS> lights;
    Material material;
    Vec4 sceneAmbient;
    bool localViewer;
    int colourMaterial;
    bool operator==(const LightingUniforms&) const = default;
};

struct Vertex {
    float position[4];
    float colour[4];
    float normal[3];
    float texCoord[4];
    float litPosition[4];  // where lighting is evaluated: the provoking vertex when flat
};

struct TextureLevel {
    GLsizei width = 0;
    GLsizei height = 0;
    GLenum baseFormat = 0;
    std::vector<uint8_t> rgba;  // as given to ES, to give it again to a restored context
};

struct Texture {
    std::vector<TextureLevel> levels;
    GLenum baseFormat = 0;  // of level 0
    GLint minFilter = GL_NEAREST_MIPMAP_LINEAR;
    GLint magFilter = GL_LINEAR, wrapS = GL_REPEAT, wrapT = GL_REPEAT;  // as ES has them
    GLuint esName = 0;
};

// The ES state that the layer only passes on, kept so that a restored ES context (a browser's
// WebGL context given back after a loss) gets it again. ES's initial values.
struct PassedState {
    GLenum depthFunc = GL_LESS;
    GLboolean depthMask = GL_TRUE;
    float clearDepth = 1;
    std::array<float, 4> clearColour{0, 0, 0, 0};
    GLenum cullFace = GL_BACK, frontFace = GL_CCW;
    float lineWidth = 1;
    std::array<GLboolean, 4> colourMask{GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    // The initial viewport and scissor box are the surface's, which a restored context has too.
    bool viewportSet = false, scissorSet = false;
    std::array<GLint, 4> viewport{}, scissor{};
    GLint packAlignment = 4;
};

struct Program {
    GLuint program = 0;
    GLint modelView, projection, textureMatrix, normalMatrix;
    GLint lighting, normalize, localViewer, sphereS, sphereT, colourMaterial;
    GLint matAmbient, matDiffuse, matSpecular, matEmission, matShininess, sceneAmbient;
    GLint lightOn, lightPosition, lightAmbient, lightDiffuse, lightSpecular, spotDirection,
        lightParams, lightQuadratic;
    GLint texturing, sampler, texEnv, texHasColour, texHasAlpha, texIntensity, texEnvColour;
    // The values last given to the program's single uniforms, by location: a draw uploads
    // only what changed (each upload is a call into WebGL in the browser).
    std::vector<std::array<float, 16>> uploaded;
    std::vector<bool> known;
    // The vertex attributes point into the context's one vertex buffer from the first draw.
    bool attributesSet = false;
};

using Command = std::function<void()>;

}  // namespace kgl::detail

namespace kgl {

struct Context {
    GLenum error = GL_NO_ERROR;

    // Matrices.
    GLenum matrixMode = GL_MODELVIEW;
    std::vector<detail::Matrix> modelView{detail::Matrix{}};
    std::vector<detail::Matrix> projection{detail::Matrix{}};
    std::vector<detail::Matrix> textureMatrix{detail::Matrix{}};

    // Current vertex attributes.
    detail::Vec4 colour{1, 1, 1, 1};
    std::array<float, 3> normal{0, 0, 1};
    detail::Vec4 texCoord{0, 0, 0, 1};

    // Immediate mode.
    bool inBegin = false;
    GLenum primitive = 0;
    std::vector<detail::Vertex> vertices;
    std::vector<detail::Vertex> expanded;
    GLuint vertexBuffer = 0;

    // Capabilities kept by the layer (the rest are ES state as well).
    bool lighting = false, colourMaterial = false, normalize = false, texture2D = false;
    bool texGenS = false, texGenT = false, lineSmooth = false, pointSmooth = false;
    bool polygonSmooth = false, cullFace = false, blend = false, depthTest = false;
    bool scissorTest = false, dither = true;
    GLenum texGenModeS = GL_EYE_LINEAR, texGenModeT = GL_EYE_LINEAR;
    GLenum shadeModel = GL_SMOOTH;
    GLenum polygonModeFront = GL_FILL, polygonModeBack = GL_FILL;
    GLenum colourMaterialFace = GL_FRONT_AND_BACK;
    GLenum colourMaterialMode = GL_AMBIENT_AND_DIFFUSE;
    GLenum blendSrc = GL_ONE, blendDst = GL_ZERO;
    GLenum perspectiveHint = GL_DONT_CARE, lineSmoothHint = GL_DONT_CARE;
    GLenum pointSmoothHint = GL_DONT_CARE, polygonSmoothHint = GL_DONT_CARE,
           fogHint = GL_DONT_CARE;

    // Lighting.
    std::array<detail::Light, detail::MAX_LIGHTS> lights{};
    detail::Material front{}, back{};
    detail::Vec4 sceneAmbient{0.2f, 0.2f, 0.2f, 1};
    bool localViewer = false, twoSide = false;

    // Texturing.
    GLenum texEnvMode = GL_MODULATE;
    detail::Vec4 texEnvColour{0, 0, 0, 0};
    std::map<GLuint, detail::Texture> textures;  // name 0 is the default texture
    GLuint boundTexture = 0;
    GLuint nextTextureName = 1;
    GLint unpackAlignment = 4, unpackRowLength = 0, unpackSkipRows = 0, unpackSkipPixels = 0;

    // Display lists.
    std::map<GLuint, std::vector<detail::Command>> lists;
    GLuint compilingList = 0;
    GLenum compileMode = 0;
    std::vector<detail::Command> compiling;
    GLuint listBase = 0;
    int callDepth = 0;

    detail::Program program{};
    bool lightingUploaded = false;
    detail::LightingUniforms uploadedLighting{};

    detail::PassedState passed{};
};

}  // namespace kgl

namespace kgl::detail {

Context& context();
// The first error since the last glGetError is kept, as GL does.
void setError(GLenum error);
// While a list is compiled, stores the call and says whether to skip running it now.
bool recorded(Command call);
bool compilingList();
// (The call is built as a list command only while a list is being compiled: most calls, a
// vertex's above all, run at once, and a command would cost an allocation each.)
template <class Call>
bool compiled(Call&& call) {
    return compilingList() && recorded(Command(std::forward<Call>(call)));
}
// Commands other than vertex attributes are refused between glBegin and glEnd.
bool refusedInsideBegin();

Matrix& currentMatrix();
// While colour material is on, the tracked parameters follow the current colour; when it goes
// off (or tracks something else) they keep the colour they last had.
void latchColourMaterial(Context& c);
// The capability the layer keeps itself (not ES), or null (kgl_capabilities.cpp).
bool* layerFlag(Context& c, GLenum cap);

void setupProgram(Context& c);
void releaseProgram(Context& c);
void releaseTextures(Context& c);
// Into a restored, empty ES context: every texture with its images and parameters, the
// binding (kgl_texture.cpp); the capabilities and the passed-on state (kgl_capabilities.cpp).
void restoreTextures(Context& c);
void restorePassedState(Context& c);

// Image conversion used by glTexImage2D and GLU: source pixels in a GL format and type into
// RGBA bytes, with the channels the internal format lacks filled as texturing reads them.
GLenum baseInternalFormat(GLint internalFormat);
int componentsOf(GLenum format);
struct Unpack {
    GLint alignment = 4, rowLength = 0, skipRows = 0, skipPixels = 0;
};
bool convertToRgba(const Unpack& unpack, GLsizei width, GLsizei height, GLenum format, GLenum type,
                   const void* pixels, GLenum baseFormat, std::vector<uint8_t>& out);
// Tightly packed bytes of `components` channels, read with the unpack state.
std::vector<uint8_t> unpackBytes(const Unpack& unpack, GLsizei width, GLsizei height,
                                 int components, const void* pixels);
bool textureComplete(const Texture& texture);

// GLU's mipmap pyramid for tightly packed unsigned bytes of `components` channels: level 0
// scaled to powers of two within maxSize, then halved down to 1 x 1.
struct MipLevel {
    GLsizei width, height;
    std::vector<uint8_t> pixels;
};
std::vector<MipLevel> buildMipmapLevels(int components, GLsizei width, GLsizei height,
                                        const uint8_t* pixels, GLint maxSize);
// GLU's box-filter scaling of tightly packed unsigned bytes.
void scaleImageBytes(int components, GLsizei wIn, GLsizei hIn, const uint8_t* in, GLsizei wOut,
                     GLsizei hOut, uint8_t* out);

}  // namespace kgl::detail
