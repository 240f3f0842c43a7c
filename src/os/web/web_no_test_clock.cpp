// The page a player gets has no test clock.
#include "web/web.h"

namespace web {

bool testClockNanoseconds(LONGLONG&) { return false; }

}  // namespace web
