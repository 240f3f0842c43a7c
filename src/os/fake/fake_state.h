// The one way the fake keeps state: each backend area (calls, windows, GL, clocks, input,
// sound) has one State record, made on first use (static construction may call in), put
// back to its start by resetAll, and never destroyed (the game's static objects may call in
// while the process exits). A State with a reset() member says itself what a reset keeps.
#pragma once

#include "fake_control.h"

namespace fake::detail {

template <class State>
State& area() {
    static State& state = *new State;
    static const bool registered = (onReset([] {
        State& s = area<State>();
        if constexpr (requires { s.reset(); }) s.reset();
        else s = State{};
    }), true);
    (void)registered;
    return state;
}

}  // namespace fake::detail
