/*
 * Tests the bitmap button by sending real mouse and key events to a shown window, then checking
 * its state, its drawing and the order of its calls. A subclass records each drop-down and toggle
 * hook together with the toggle state at that moment. The fixture adds the clicked signal to the
 * same vector, so one list shows whether a hook ran before or after the click. The frame is
 * checked by grabbing the button's image and comparing its top-left pixel with the palette's
 * button colour. SetUp builds a new window and button for each test.
 */
#include "shell/controls/COXBitmapButton.h"
#include "shell/controls/COXToolTipCtrl.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the order of the button's own actions and the page's click.
class RecordingButton : public COXBitmapButton
{
public:
    using COXBitmapButton::COXBitmapButton;
    // Filled in order of occurrence: the hooks' entries from the overrides below and "clicked"
    // from the fixture's connection.
    std::vector<std::string> calls;

protected:
    // The state is recorded at call time, so a trace such as "dropdown(1)" shows the button was
    // pushed while the drop-down ran.
    void OnDropDown() override { calls.push_back("dropdown(" + std::to_string(GetToggleState()) + ")"); }
    void OnToggle() override { calls.push_back("toggle(" + std::to_string(GetToggleState()) + ")"); }
};

class BitmapButtonTest : public ::testing::Test
{
protected:
    // The assertion ends the test if the window is never exposed, because the hover and pixel
    // checks need a visible widget.
    void SetUp() override
    {
        window.setGeometry(100, 100, 300, 200);
        // The window is the parent, so Qt deletes the button with it and the fixture needs no
        // teardown.
        button = new RecordingButton(&window);
        button->setGeometry(50, 50, 120, 40);
        button->setText(QStringLiteral("Pick"));
        // Connected after construction, so "clicked" lands after any hook the button runs before
        // it emits the signal.
        QObject::connect(button, &QAbstractButton::clicked, [this] { button->calls.push_back("clicked"); });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The tests read an equal colour here as no frame drawn and a different colour as the hover
    // frame.
    QRgb CornerPixel() const { return button->grab().toImage().pixel(0, 0); }
    QRgb Face() const { return button->palette().color(QPalette::Button).rgb(); }

    QWidget window;
    RecordingButton* button = nullptr;
};

} // namespace

// With the track look, the frame is shown only while the mouse is over the button. The test moves
// out, in and out again, checking hover and pixel each time.
TEST_F(BitmapButtonTest, FlatFrameFollowsTheMouse)
{
    ASSERT_TRUE(button->SetTrackLook(true));
    QTest::mouseMove(&window, QPoint(10, 10));
    EXPECT_FALSE(button->IsMouseOver());
    EXPECT_EQ(CornerPixel(), Face());

    QTest::mouseMove(button, QPoint(60, 20));
    EXPECT_TRUE(button->IsMouseOver());
    EXPECT_NE(CornerPixel(), Face());

    QTest::mouseMove(&window, QPoint(10, 10));
    EXPECT_FALSE(button->IsMouseOver());
    EXPECT_EQ(CornerPixel(), Face());

    // Leaving with the left button held takes the frame away too.
    QTest::mouseMove(button, QPoint(60, 20));
    ASSERT_TRUE(button->IsMouseOver());
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(60, 20));
    QTest::mouseMove(button, QPoint(200, 20));
    EXPECT_FALSE(button->IsMouseOver());
    EXPECT_EQ(CornerPixel(), Face());
    // Releasing outside the button does not bring the hover state back.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(200, 20));
    EXPECT_FALSE(button->IsMouseOver());
}

TEST_F(BitmapButtonTest, ThreeStateToggleCycles)
{
    // With the third state, clicks cycle 0→1→3→0→1. Each toggle hook sees the new state and runs
    // before the click is reported.
    button->SetExtendedStyle(COXBitmapButton::Toggle | COXBitmapButton::ThreeState);
    std::vector<std::uint32_t> states;
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(button, Qt::LeftButton);
        states.push_back(button->GetToggleState());
    }
    EXPECT_EQ(states, (std::vector<std::uint32_t> { 1, 3, 0, 1 }));
    EXPECT_EQ(button->calls,
        (std::vector<std::string> { "toggle(1)", "clicked", "toggle(3)", "clicked", "toggle(0)", "clicked",
            "toggle(1)", "clicked" }));

    // Without the third state, on goes back to off; Space toggles as a click does.
    button->SetExtendedStyle(COXBitmapButton::Toggle);
    // After the loop the state is 1; one Space press with only Toggle set takes it back to 0.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(button->GetToggleState(), 0u);
}

TEST_F(BitmapButtonTest, DropDownRunsPushedAndTheParentCanStopIt)
{
    // A plain drop-down button reports 1 while its hook runs and ends at 0.
    button->SetExtendedStyle(COXBitmapButton::DropDown);
    QTest::mouseClick(button, Qt::LeftButton);
    // Drawn pushed while the drop-down runs, normal again before the page hears the click.
    EXPECT_EQ(button->calls, (std::vector<std::string> { "dropdown(1)", "clicked" }));
    EXPECT_EQ(button->GetToggleState(), 0u);

    button->calls.clear();
    // Setting *handled makes the button skip OnDropDown; the click is still emitted and the state
    // stays 0.
    QObject::connect(button, &COXBitmapButton::dropDownClicked, [](bool* handled) { *handled = true; });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->calls, (std::vector<std::string> { "clicked" }));
    EXPECT_EQ(button->GetToggleState(), 0u);
}

TEST_F(BitmapButtonTest, ToggleNotificationCanBeHandledByTheParent)
{
    button->SetExtendedStyle(COXBitmapButton::Toggle);
    // The parent handling the toggle stops the OnToggle hook, but the state still changes from 0
    // to 1.
    QObject::connect(button, &COXBitmapButton::toggleClicked, [](bool* handled) { *handled = true; });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->GetToggleState(), 1u);
    EXPECT_EQ(button->calls, (std::vector<std::string> { "clicked" }));
}

// Neither hover, clicks, Space nor Return may change the state or record any call on a disabled
// button.
TEST_F(BitmapButtonTest, DisabledButtonIgnoresMouseAndKeys)
{
    button->SetExtendedStyle(COXBitmapButton::Toggle);
    button->SetTrackLook(true);
    button->setEnabled(false);
    QTest::mouseMove(button, QPoint(60, 20));
    EXPECT_FALSE(button->IsMouseOver());
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(button->GetToggleState(), 0u);
    EXPECT_TRUE(button->calls.empty());
}

TEST_F(BitmapButtonTest, ArrowAreaOnlyWithAnArrow)
{
    button->setText(QString());
    // Black pixels in the strip where the arrow goes, inside the focus rectangle.
    auto arrowPixels = [&] {
        const QImage image = button->grab().toImage();
        const int left = button->width() - button->ArrowGlyphWidth() - 4;
        int count = 0;
        for (int x = left; x < button->width() - 5; ++x)
            for (int y = 6; y < button->height() - 6; ++y)
                count += image.pixel(x, y) == qRgb(0, 0, 0);
        return count;
    };
    // Without DropDown there is no arrow area. DropDown widens it to the glyph width plus 2, with
    // zero height. NoArrow removes it again.
    EXPECT_EQ(button->GetArrowSize(), QSize(0, 0));
    EXPECT_EQ(arrowPixels(), 0);
    button->SetExtendedStyle(COXBitmapButton::DropDown);
    EXPECT_TRUE(button->HasDropDownArrow());
    EXPECT_EQ(button->GetArrowSize(), QSize(button->ArrowGlyphWidth() + 2, 0));
    EXPECT_GT(arrowPixels(), 3);
    button->SetExtendedStyle(COXBitmapButton::DropDown | COXBitmapButton::NoArrow);
    EXPECT_FALSE(button->HasDropDownArrow());
    EXPECT_EQ(button->GetArrowSize(), QSize(0, 0));
    EXPECT_EQ(arrowPixels(), 0);
}

TEST_F(BitmapButtonTest, TooltipComesFromTheSecondTextLine)
{
    // Enabling creates the tip, but no tool is registered until text with a second line is set.
    ASSERT_TRUE(button->EnableToolTip(true));
    ASSERT_NE(button->ToolTip(), nullptr);
    EXPECT_TRUE(button->ToolTip()->Tools().empty());

    // The text is split at the newline: the first line is the caption, and the second becomes the
    // tip of one tool with id kToolId covering the whole button.
    button->SetButtonText(QStringLiteral("Colour\nPick a colour"));
    EXPECT_EQ(button->GetFirstTextLine(), QStringLiteral("Colour"));
    ASSERT_EQ(button->ToolTip()->Tools().size(), 1u);
    const COXToolTipInfo& tool = *button->ToolTip()->Tools().front();
    EXPECT_EQ(tool.id, COXBitmapButton::kToolId);
    EXPECT_EQ(tool.text, QStringLiteral("Pick a colour"));
    EXPECT_EQ(tool.rect, button->rect());

    // The button hands its mouse moves to the tip.
    button->ToolTip()->SetTimerPeriods(1, 10, 100000);
    QTest::mouseMove(button, QPoint(20, 20));
    // Polled with a limit no loaded machine reaches: the timer may come late.
    for (QDeadlineTimer limit(30000); !button->ToolTip()->isVisible() && !limit.hasExpired();)
        QTest::qWait(5);
    EXPECT_TRUE(button->ToolTip()->isVisible());

    // Disabling returns true and destroys the tip, so the accessor gives null.
    EXPECT_TRUE(button->EnableToolTip(false));
    EXPECT_EQ(button->ToolTip(), nullptr);
}
