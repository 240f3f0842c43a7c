// Display lists: calls kept as they are made and played back.
#include <algorithm>

#include "kgl_internal.h"

namespace kgl {

using namespace detail;

// Keeps display lists as vectors of recorded commands in the context's ordered map. glNewList
// opens a buffer in the context, the layer's calls are recorded through compiled(), and glEndList
// stores the buffer under its name. glCallList and glCallLists then run the stored commands, which
// are the same gl calls made again. Names come from glGenLists, which reserves a run by creating
// empty lists.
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
    // With lists 1, 2 and 5 and a range of 2, first moves to 2, then 3, and stops at 5 because 3
    // and 4 are free. With a range of 3 it goes past 5 and returns 6.
    for (auto it = c.lists.lower_bound(first); it != c.lists.end(); ++it) {
        if (it->first >= first + static_cast<GLuint>(range)) break;
        first = it->first + 1;
    }
    // Indexing creates the empty entries, so glIsList knows the names and the next glGenLists
    // passes over them.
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
    // An older list of this name stays callable until this line replaces it.
    c.lists[c.compilingList] = std::move(c.compiling);
    c.compiling.clear();
    c.compilingList = 0;
    c.compileMode = 0;
}

void glCallList(GLuint list) {
    if (compiled([=] { glCallList(list); })) return;
    Context& c = context();
    auto it = c.lists.find(list);
    // The depth limit also ends a list that calls itself.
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
            // Signed offsets wrap: -1 becomes 4294967295, and added to a base of 10 it gives list
            // 9.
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
