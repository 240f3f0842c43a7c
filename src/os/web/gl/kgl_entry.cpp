// The browser build's C entry points: the game calls glBegin and friends by their GL names,
// and these hand them to the layer. Built only for the browser, where no libGL defines them.
#include "kgl.h"

extern "C" {
#define KGL_FORWARD(ret, name, params, args) \
    ret name params { return kgl::name args; }
KGL_FUNCTIONS(KGL_FORWARD)
#undef KGL_FORWARD
}
