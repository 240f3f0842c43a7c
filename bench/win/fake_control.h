// On the real platform there is no call log to clear.
#pragma once

namespace fake {
inline void clearCalls() {}
}  // namespace fake
