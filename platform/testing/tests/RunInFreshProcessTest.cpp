#include "../ErrorOutput.h"
#include "../TempFolder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

// A variable of the test process set for the length of a test, then put back.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const std::string& value)
        : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace

// A test program run in shards hands its shard to every process it starts:
// the fresh process runs one test, the first of its list, which belongs to
// shard 0, so in any other shard it would run nothing and end as a passed
// run, whatever the body says.
TEST(RunInFreshProcess, TheChildRunsTheBodyWhateverShareOfTheTestsTheParentWasGiven)
{
    const std::filesystem::path folder = kwl::testing::MakeTempFolder("kwl-fresh");
    ASSERT_FALSE(folder.empty());
    const std::filesystem::path status = folder / "shard-status";
    {
        const ScopedVariable shards("GTEST_TOTAL_SHARDS", "2");
        const ScopedVariable shard("GTEST_SHARD_INDEX", "1");
        const ScopedVariable statusFile("GTEST_SHARD_STATUS_FILE", status.string());
        const kwl::testing::ChildEnd end = kwl::testing::RunInFreshProcess([] { return 42; });
        EXPECT_TRUE(end.exited) << "signal " << end.signal;
        EXPECT_EQ(end.exitCode, 42) << end.errors;
    }
    EXPECT_FALSE(std::filesystem::exists(status)) << "the child wrote the parent's shard status file";
    std::filesystem::remove_all(folder);
}

// The fresh process takes the first call it reaches, so a second call in one
// test would run the first body again: the test fails at once instead.
TEST(RunInFreshProcess, ASecondCallInOneTestFailsTheTest)
{
    const kwl::testing::ChildEnd first = kwl::testing::RunInFreshProcess([] { return 3; });
    EXPECT_EQ(first.exitCode, 3) << first.errors;
    EXPECT_NONFATAL_FAILURE(kwl::testing::RunInFreshProcess([] { return 4; }), "once per test");
}
