// The check mode's one way out: a stopped run says the difference in the
// words the bench tools and their readers know, then which listed stop it
// was, and ends by SIGABRT, so that no run goes on past a wrong shortcut.

#include "stops/CheckStop.h"

#include <csignal>
#include <string>

#include <ErrorOutput.h>
#include <gtest/gtest.h>

using namespace optimization;

TEST(CheckStop, SaysTheDifferenceAndThePlaceAndAborts)
{
    const kwl::testing::ChildEnd end = kwl::testing::RunInFreshProcess([] {
        CheckStop("SomePlace", "a shortcut took a wrong turn");
        return 0;
    });
    EXPECT_FALSE(end.exited) << "exit code " << end.exitCode;
    EXPECT_EQ(end.signal, SIGABRT);
    const std::string said = "nestcore: KWL_NEST_CHECK_MEMO: a shortcut's answer differs from the long way: "
                             "a shortcut took a wrong turn\n";
    EXPECT_EQ(end.errors.substr(0, said.size()), said) << end.errors;
    EXPECT_NE(end.errors.find("stopped at SomePlace"), std::string::npos) << end.errors;
}
