// A fresh fake platform and an InputSystem initialised on it, with helpers to poll.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_control.h"
#include "input/input_system.h"
#include "os/dinput.h"

struct InputTest : ::testing::Test {
    void SetUp() override { fake::resetAll(); }
    void TearDown() override {
        input.reset();
        fake::resetAll();
    }

    HWND window() const { return reinterpret_cast<HWND>(uintptr_t{0x1000}); }

    // Builds and initialises the system; the platform is set up by the test beforehand.
    HRESULT start() {
        input = std::make_unique<InputSystem>();
        return input->init(reinterpret_cast<HINSTANCE>(uintptr_t{0x400000}), window());
    }

    // One poll per entry: keys listed are down (all others up); returns the states of `code`.
    std::vector<int> pollKeys(uint8_t scan, int code, const std::vector<bool>& down) {
        std::vector<int> states;
        for (bool d : down) {
            fake::setKeyDown(scan, d);
            input->poll();
            states.push_back(input->getKeyState(static_cast<uint16_t>(code)));
        }
        return states;
    }

    std::pair<int32_t, int32_t> position() {
        int32_t x = 0, y = 0;
        input->getMousePosition(x, y);
        return {x, y};
    }

    std::pair<int32_t, int32_t> delta() {
        int32_t x = 0, y = 0;
        input->getMouseDelta(x, y);
        return {x, y};
    }

    int count(const std::string& entry) const {
        int n = 0;
        for (const auto& call : fake::calls()) n += call == entry;
        return n;
    }

    std::unique_ptr<InputSystem> input;
};
