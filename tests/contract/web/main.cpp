// The contract page's entry: the cases run as gtest's own main runs them, and the result goes
// to the page (Module.onTestsEnded), since the page's runtime lives on after main returns.
#include <emscripten.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    EM_ASM({ if (Module.onTestsEnded) Module.onTestsEnded($0); }, result);
    return result;
}
