// Errors and query results of call sequences through our layer, against real GL on Mesa.
#include <gtest/gtest.h>

#include <cmath>

#include "egl_pair.h"
#include "scene.h"

namespace {

class StateCompare : public testing::TestWithParam<size_t> {};

TEST_P(StateCompare, LayerAnswersAsRealGL) {
    static EglPair pair(16, 16);
    ASSERT_EQ(pair.failure(), "");
    const size_t index = GetParam();
    ASSERT_EQ(desktopStateCases().size(), layerStateCases().size());
    pair.renew();
    pair.useDesktop();
    const auto expected = desktopStateCases()[index].run();
    pair.useLayer();
    const auto actual = layerStateCases()[index].run();
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
        // Matrices are floats made in another order: a few units in the last place.
        EXPECT_NEAR(actual[i], expected[i], 1e-5 * std::max(1.0, std::abs(expected[i])))
            << "observation " << i;
}

std::string caseName(const testing::TestParamInfo<size_t>& info) {
    return desktopStateCases()[info.param].name;
}

INSTANTIATE_TEST_SUITE_P(Calls, StateCompare,
                         testing::Range<size_t>(0, desktopStateCases().size()), caseName);

}  // namespace
