// What a system gives the sound layer.
#pragma once

namespace sound::host {

// False when the machine surely has nothing to play through, so that the silent output is
// opened straight away: trying the default driver first would only add its shutdown to
// every start.
bool outputMayExist();

}  // namespace sound::host
