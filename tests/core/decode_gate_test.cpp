// The gate of the threaded tests ends a wait at its deadline with a failure of the case,
// so that a fault in the decode worker cannot hang the suite.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "fakes/decode_gate.h"

namespace lumvex {
namespace {

TEST(DecodeGate, AWaitThatIsNeverAnsweredFailsTheCaseAtTheDeadline) {
    test::DecodeGate gate([](const std::string& what) { ADD_FAILURE() << what; }, std::chrono::milliseconds(20));
    bool arrived = true;
    EXPECT_NONFATAL_FAILURE(arrived = gate.waitArrived("C:\\never.png"), "never reached the gate");
    EXPECT_FALSE(arrived);

    gate.hold("C:\\held.png");
    EXPECT_NONFATAL_FAILURE(gate.pass("C:\\held.png"), "never released");
    EXPECT_TRUE(gate.waitArrived("C:\\HELD.png")) << "it did arrive";
}

}  // namespace
}  // namespace lumvex
