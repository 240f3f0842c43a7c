// The browser build's C entry points: the game calls glBegin and friends by their GL names,
// and these hand them to the layer. Built only for the browser, where no libGL defines them.
#include <type_traits>

#include "kgl.h"

namespace {

// What a call gives without a context: nothing, as GL calls then do on Windows.
template <class R>
R nothing() {
    if constexpr (!std::is_void_v<R>) return R{};
}

}  // namespace

extern "C" {
// No WebGL context is there before wglCreateContext, and the game sets its viewport earlier.
#define KGL_FORWARD(ret, name, params, args)           \
    ret name params {                                  \
        if (!kgl::contextCurrent()) return nothing<ret>(); \
        return kgl::name args;                         \
    }
KGL_FUNCTIONS(KGL_FORWARD)
#undef KGL_FORWARD
}
