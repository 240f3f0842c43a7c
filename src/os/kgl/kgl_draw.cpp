// Immediate mode: the vertices of a glBegin/glEnd, expanded to triangles and drawn with the
// program's uniforms loaded from the state.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "kgl_internal.h"

namespace kgl::detail {
namespace {

// Turns mode and switch into one number for the shader, 0 meaning off. It is part of
// LightingUniforms, so changing either causes a new upload.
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

// Sends the whole block without asking changed(); loadUniforms compares it as one value
// beforehand. The program must be in use, as glUniform calls act on that one.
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
    // The lights are turned from one struct each into one array for each property, as each uniform
    // array is sent in a single call.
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
        // The cutoff is sent as a cosine: 60 degrees gives 0.5. 180 means no cone at all and is
        // sent as -2, below any cosine, so it cannot be mistaken for a real angle.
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
    // GL gives -1 for a uniform the linked program does not have, so there is nothing to compare
    // or send.
    if (location < 0) return false;
    const auto at = static_cast<size_t>(location);
    // Both tables are indexed by location and grow together, so that an index valid in one is
    // valid in the other.
    if (at >= p.uploaded.size()) {
        p.uploaded.resize(at + 1);
        p.known.resize(at + 1, false);
    }
    auto& last = p.uploaded[at];
    // The known flag is needed for the first upload: a value equal to the slot's initial content
    // would otherwise be taken as already sent.
    if (p.known[at] && std::equal(values, values + count, last.begin())) return false;
    std::copy(values, values + count, last.begin());
    p.known[at] = true;
    return true;
}

// The value goes through a float only for the comparison. The flags and small indices passed here
// are held exactly, so no change goes unseen.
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

// Brings the program's uniforms up to the context's state just before a draw. State calls can
// therefore simply store their values, and several changes between two draws cost one upload.
void loadUniforms(Context& c) {
    Program& p = c.program;
    // This comes first, since the uniform calls below write to the program in use.
    ES(glUseProgram)(p.program);
    setMatrix4(p, p.modelView, c.modelView.back().m.data());
    setMatrix4(p, p.projection, c.projection.back().m.data());
    setMatrix4(p, p.textureMatrix, c.textureMatrix.back().m.data());
    // Worked out at every draw, also for an unchanged matrix; only the upload is saved.
    const auto normal = normalMatrix(c.modelView.back());
    setMatrix3(p, p.normalMatrix, normal.data());
    setInt(p, p.lighting, c.lighting);
    setInt(p, p.normalize, c.normalize);
    // Generation counts only when it is on and in sphere-map mode; other modes leave the switch at
    // 0.
    setInt(p, p.sphereS, c.texGenS && c.texGenModeS == GL_SPHERE_MAP);
    setInt(p, p.sphereT, c.texGenT && c.texGenModeT == GL_SPHERE_MAP);
    if (c.lighting) {
        // One-sided lighting: every face is lit with the front material.
        const LightingUniforms now{c.lights, c.front, c.sceneAmbient, c.localViewer,
                                   colourMaterialIndex(c)};
        // While lighting is off, changes to lights and materials are not sent. The comparison
        // finds them at the first lit draw afterwards.
        if (!c.lightingUploaded || !(now == c.uploadedLighting)) {
            uploadLighting(p, now);
            c.uploadedLighting = now;
            c.lightingUploaded = true;
        }
    }
    // A disabled target or an incomplete texture draws untextured, as GL 1.1 says.
    const auto texture = c.textures.find(c.boundTexture);
    // The lookup uses find, so a bound name without a texture adds no entry and simply draws
    // untextured.
    const bool texturing =
        c.texture2D && texture != c.textures.end() && textureComplete(texture->second);
    setInt(p, p.texturing, texturing);
    // Without a texture these uniforms keep their old values, and the notes in changed() stay true
    // for the next textured draw.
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
        // These two tell the shader which parts the texture really supplies. GL_ALPHA gives colour
        // 0 and alpha 1, GL_RGB gives 1 and 0, and GL_LUMINANCE_ALPHA gives 1 and 1.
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
    // The output is a member that is emptied and not freed, so its storage can serve draw after
    // draw. The input stays as it was.
    const auto& in = c.vertices;
    auto& out = c.expanded;
    out.clear();
    const size_t n = in.size();
    // The order a, b, d sets the winding, which culling depends on. The provoking vertex is a
    // separate index because it need not be a corner of this triangle, as with the first half of a
    // quad.
    auto triangle = [&](size_t a, size_t b, size_t d, size_t provoking) {
        for (size_t k : {a, b, d}) out.push_back(in[k]);
        if (c.shadeModel == GL_FLAT)
            for (size_t k = out.size() - 3; k < out.size(); ++k) {
                // For flat shading all three corners get the provoking vertex's colour, normal and
                // lighting position, so lighting comes out equal at each and interpolation has
                // nothing to vary. The drawn position is left alone.
                std::memcpy(out[k].colour, in[provoking].colour, sizeof out[k].colour);
                std::memcpy(out[k].normal, in[provoking].normal, sizeof out[k].normal);
                std::memcpy(out[k].litPosition, in[provoking].position, sizeof out[k].litPosition);
            }
    };
    // The second end is the provoking one, so only the first has to be changed.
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
            // The test is i + 1 < n and not i < n - 1, because n is unsigned and n - 1 would wrap
            // to a huge number for an empty block. An odd last vertex is dropped.
            for (size_t i = 0; i + 1 < n; i += 2) line(i, i + 1);
            return GL_LINES;
        case GL_LINE_STRIP:
        case GL_LINE_LOOP:
            for (size_t i = 0; i + 1 < n; ++i) line(i, i + 1);
            // The closing line runs from the last vertex to the first, which gives it its flat
            // colour. With two vertices it would only retrace the line already there.
            if (c.primitive == GL_LINE_LOOP && n > 2) line(n - 1, 0);
            return GL_LINES;
        case GL_TRIANGLES:
            for (size_t i = 0; i + 2 < n; i += 3) triangle(i, i + 1, i + 2, i + 2);
            break;
        case GL_TRIANGLE_STRIP:
            // Each odd triangle has its first two corners swapped to keep one winding along the
            // strip: five vertices give 0 1 2, 2 1 3 and 2 3 4.
            for (size_t i = 0; i + 2 < n; ++i)
                if (i % 2 == 0) triangle(i, i + 1, i + 2, i + 2);
                else triangle(i + 1, i, i + 2, i + 2);
            break;
        case GL_TRIANGLE_FAN:
            // All triangles share vertex 0: five vertices give 0 1 2, 0 2 3 and 0 3 4.
            for (size_t i = 1; i + 1 < n; ++i) triangle(0, i, i + 1, i + 1);
            break;
        case GL_QUADS:
            // A quad is cut along its 0-2 diagonal into 0 1 2 and 0 2 3. Both take vertex 3 as
            // provoking, or a flat quad would show two colours. An incomplete last quad is
            // dropped.
            for (size_t i = 0; i + 3 < n; i += 4) {
                triangle(i, i + 1, i + 2, i + 3);
                triangle(i, i + 2, i + 3, i + 3);
            }
            break;
        case GL_QUAD_STRIP:
            // Strip vertices come in pairs, so the outline of the first quad is 0 1 3 2. It is cut
            // into 0 1 2 and 1 3 2, which wind the same way, and the step of 2 reuses the last
            // pair.
            for (size_t i = 0; i + 3 < n; i += 2) {
                triangle(i, i + 1, i + 2, i + 3);
                triangle(i + 1, i + 3, i + 2, i + 3);
            }
            break;
        case GL_POLYGON:
            // The same triangles as a fan, which suits the convex polygons GL allows, but vertex 0
            // gives the flat colour of them all.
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
    // A count that is no multiple of 3 also goes through expand, which drops the left-over
    // vertices. The untouched ones are ready to draw, because addVertex has already given each its
    // own position for lighting.
    const GLenum mode = asTheyCame ? GL_TRIANGLES : expand(c);
    const std::vector<Vertex>& vertices = asTheyCame ? c.vertices : c.expanded;
    // An empty or incomplete primitive ends here, before any ES call is made.
    if (vertices.empty()) return;
    loadUniforms(c);
    // The buffer must be bound before the attributes are set, since glVertexAttribPointer
    // remembers the buffer bound at that moment.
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
    // Bound at every draw, also with texturing off; a name without an entry binds 0.
    ES(glBindTexture)(GL_TEXTURE_2D, texture != c.textures.end() ? texture->second.esName : 0);
    ES(glDrawArrays)(mode, 0, static_cast<GLsizei>(vertices.size()));
}

// Takes a copy of the current colour, normal and texture coordinate with the position, so a later
// glColor affects only the vertices after it.
void addVertex(float x, float y, float z, float w) {
    Context& c = context();
    if (!c.inBegin) return;  // outside glBegin/glEnd a vertex draws nothing (GL: undefined)
    Vertex v{};
    const float position[4] = {x, y, z, w};
    std::memcpy(v.position, position, sizeof position);
    // Lighting starts from the vertex's own position; expand replaces it only for flat shading.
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
    // The primitive names run from 0 up to GL_POLYGON, so one comparison covers them. A refused
    // mode opens no block: the vertices that follow are ignored and glEnd raises an error.
    if (mode > GL_POLYGON) return setError(GL_INVALID_ENUM);
    c.inBegin = true;
    c.primitive = mode;
    c.vertices.clear();
}

void glEnd() {
    if (compiled([] { glEnd(); })) return;
    Context& c = context();
    if (!c.inBegin) return setError(GL_INVALID_OPERATION);
    // The block is closed before drawing, so it is over even when draw returns early.
    c.inBegin = false;
    draw(c);
}

// The other vertex forms all end here and do no recording of their own, so a list gets one command
// for each vertex.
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
// The values are read during the call, so a list keeps the numbers and the program may reuse its
// array.
void glVertex3fv(const GLfloat* v) { glVertex4f(v[0], v[1], v[2], 1); }

void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    if (compiled([=] { glNormal3f(x, y, z); })) return;
    // Kept at the length given and allowed both inside and outside glBegin/glEnd, so there is no
    // check for a block.
    context().normal = {x, y, z};
}
void glNormal3d(GLdouble x, GLdouble y, GLdouble z) {
    glNormal3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}
void glNormal3fv(const GLfloat* v) { glNormal3f(v[0], v[1], v[2]); }

void glTexCoord2f(GLfloat s, GLfloat t) {
    if (compiled([=] { glTexCoord2f(s, t); })) return;
    // Two coordinates fill up to four with r = 0 and q = 1, so a later division by q changes
    // nothing.
    context().texCoord = {s, t, 0, 1};
}
void glTexCoord2d(GLdouble s, GLdouble t) {
    glTexCoord2f(static_cast<float>(s), static_cast<float>(t));
}
void glTexCoord2i(GLint s, GLint t) { glTexCoord2f(static_cast<float>(s), static_cast<float>(t)); }
void glTexCoord2fv(const GLfloat* v) { glTexCoord2f(v[0], v[1]); }

void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    if (compiled([=] { glColor4f(r, g, b, a); })) return;
    // Stored without clamping. With colour material on, this is also the colour that
    // latchColourMaterial copies.
    setColour(r, g, b, a);
}
void glColor3f(GLfloat r, GLfloat g, GLfloat b) { glColor4f(r, g, b, 1); }
void glColor3d(GLdouble r, GLdouble g, GLdouble b) {
    glColor4f(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1);
}
void glColor3fv(const GLfloat* v) { glColor4f(v[0], v[1], v[2], 1); }
void glColor4fv(const GLfloat* v) { glColor4f(v[0], v[1], v[2], v[3]); }
void glColor4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
    // Dividing by 255 and not 256 makes the largest byte exactly 1; 51 becomes 0.2.
    glColor4f(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}
void glColor3ub(GLubyte r, GLubyte g, GLubyte b) { glColor4ub(r, g, b, 255); }

}  // namespace kgl
