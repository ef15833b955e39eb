// The journeys' watchdog against dialogs: a dialog a step expects is the
// step's however late the step answers it (on a loaded machine a step's
// answer once lost to the watchdog, which closed the box as unexpected), and
// a dialog left standing is still closed, with a failure.
#include "JourneyTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

namespace {

class JourneyHarness : public JourneyTest
{
protected:
    // A box shown modally; the watchdog's rounds are counted while it
    // stands, and what exec ended with is returned.
    int ShowBox(const std::function<void(QMessageBox&, int rounds)>& eachRound)
    {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Journey"), QStringLiteral("A box"),
            QMessageBox::Ok | QMessageBox::Cancel);
        int rounds = 0;
        // Connected after the watchdog's own look: runs after it each round.
        const QMetaObject::Connection counting = QObject::connect(m_watchdog, &QTimer::timeout, &box, [&] {
            if (QApplication::activeModalWidget() == &box)
                eachRound(box, ++rounds);
        });
        const int result = box.exec();
        QObject::disconnect(counting);
        return result;
    }
};

// The step answers only after the watchdog has looked at the box several
// times, as a step's answer comes late when the machine is busy.
TEST_F(JourneyHarness, ADialogAStepExpectsWaitsForTheStepsAnswerHoweverLate)
{
    struct Case
    {
        const char* name;
        bool declared;
        bool answeredByTheHarness;
    };
    const Case cases[] = {
        { "declared, the step answers it its own way", true, false },
        { "declared, with its answer", true, true },
        // As older steps do: the step's own timer finds the box and marks it.
        { "not declared, the step's own timer answers it", false, false },
    };
    constexpr int kLateRound = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int answers = 0;
        const auto clickOk = [&answers](QDialog& dialog) {
            ++answers;
            static_cast<QMessageBox&>(dialog).button(QMessageBox::Ok)->click();
        };
        if (c.declared)
            ExpectDialogs(
                "QMessageBox", c.answeredByTheHarness ? std::function<void(QDialog&)>(clickOk) : nullptr);
        const int result = ShowBox([&](QMessageBox& box, int rounds) {
            if (!c.answeredByTheHarness && rounds >= kLateRound)
                box.button(QMessageBox::Ok)->click();
        });
        StopExpectingDialogs("QMessageBox");
        EXPECT_EQ(result, QMessageBox::Ok);
        EXPECT_EQ(answers, c.answeredByTheHarness ? 1 : 0);
    }
}

// A box nobody answers is closed once it has stood past the deadline, and the
// test fails; so is an expected one whose answer never comes.
TEST_F(JourneyHarness, ADialogLeftStandingIsClosedAndFailsTheTest)
{
    m_dialogDeadline = std::chrono::milliseconds(50);
    for (const bool declared : { false, true }) {
        SCOPED_TRACE(declared ? "declared" : "not declared");
        if (declared)
            ExpectDialogs("QMessageBox");
        testing::TestPartResultArray failures;
        int result = -1;
        {
            testing::ScopedFakeTestPartResultReporter catching(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            result = ShowBox([](QMessageBox&, int) {});
        }
        StopExpectingDialogs("QMessageBox");
        EXPECT_NE(result, QMessageBox::Ok);
        ASSERT_EQ(failures.size(), 1);
        EXPECT_THAT(failures.GetTestPartResult(0).message(),
            testing::HasSubstr(declared ? "an expected dialog not answered" : "a dialog nobody expected"));
    }
}

} // namespace
