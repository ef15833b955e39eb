// The random edit check for as long as it is asked to run, from any seed:
// scripts/edit-sequences runs it. It stays out of the suite.
//
//   KWL_EDIT_SEQUENCES_FIRST    the first seed (1)
//   KWL_EDIT_SEQUENCES_LAST     the last seed (no end)
//   KWL_EDIT_SEQUENCES_MINUTES  how long to run (1)
//   KWL_EDIT_SEQUENCES_WITHOUT  kinds of steps to leave out ("Undo,UndoAll")
//   KWL_EDIT_SEQUENCES_FOLLOW   instead, one sequence as text (a row of
//                               ShrunkEditSequencesTest): the state after
//                               each step, and what failed
#include "EditSequenceWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace edit_sequences {
namespace {

std::uint64_t Setting(const char* name, std::uint64_t otherwise)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : otherwise;
}

class EditSequencesLongRun : public EditSequenceWorld
{
};

TEST_F(EditSequencesLongRun, EveryOutputAgreesAfterEveryStep)
{
    if (const char* text = std::getenv("KWL_EDIT_SEQUENCES_FOLLOW"); text && *text) {
        const std::optional<Sequence> sequence = ParseSequence(QString::fromUtf8(text));
        ASSERT_TRUE(sequence) << "not a sequence: " << text;
        FollowSteps([&](int step, const QString& state) {
            const QString taken = step < 0
                ? QStringLiteral("the new project")
                : Describe({ sequence->project, { sequence->steps[static_cast<std::size_t>(step)] } });
            std::printf("--- after %s\n%s\n", qPrintable(taken), qPrintable(state));
        });
        const Outcome outcome = Run(*sequence);
        EXPECT_FALSE(outcome.Failed())
            << "step " << outcome.failedStep + 1 << ": " << outcome.check.toStdString() << "\n"
            << outcome.detail.toStdString();
        return;
    }
    std::vector<StepKind> leftOut;
    for (const QString& name : QString::fromUtf8(std::getenv("KWL_EDIT_SEQUENCES_WITHOUT"))
                                   .split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const std::optional<StepKind> kind = FindStepKind(name.trimmed());
        ASSERT_TRUE(kind) << "no such step: " << name.toStdString();
        leftOut.push_back(*kind);
    }
    LeaveOut(leftOut);
    const std::uint64_t first = Setting("KWL_EDIT_SEQUENCES_FIRST", 1);
    const std::uint64_t last = Setting("KWL_EDIT_SEQUENCES_LAST", std::numeric_limits<std::uint64_t>::max());
    const auto minutes = static_cast<long long>(Setting("KWL_EDIT_SEQUENCES_MINUTES", 1));
    const auto start = std::chrono::steady_clock::now();
    long long failures = 0;
    const Count run = RunSeeds(first, last, start + std::chrono::minutes(minutes), [&](const QString& text) {
        ++failures;
        std::printf("FAILED %s\n", qPrintable(text));
        std::fflush(stdout);
    });
    const auto seconds
        = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    std::printf("sequences %lld (seeds %llu to %llu), steps %lld, failing %lld, %lld s\n", run.sequences,
        static_cast<unsigned long long>(first), static_cast<unsigned long long>(first + run.sequences - 1),
        run.steps, failures, static_cast<long long>(seconds.count()));
    EXPECT_EQ(failures, 0);
}

} // namespace
} // namespace edit_sequences
