// Frameless helper: moving, resizing, the minimum size and cursors under synthetic mouse events.
#include "ui/NcFramelessHelper.h"

#include <QMainWindow>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// A frameless window at (100, 100), 400 × 200, with a 300 × 100 minimum, under the helper.
class FramelessHelperTest : public testing::Test
{
protected:
    // The minimum size is set before attaching, and the geometry after it. The wait on
    // frameGeometry then confirms the frameless window sits exactly at (100, 100), 400 × 200
    // before any test starts.
    void SetUp() override
    {
        window.setMinimumSize(300, 100);
        helper.attachTo(&window);
        window.setGeometry(100, 100, 400, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(waitForGeometry(QRect(100, 100, 400, 200)));
    }

    // Polls for up to two seconds, because the platform may apply a geometry change after
    // setGeometry returns. It returns false on a timeout rather than failing, so callers choose
    // ASSERT or EXPECT.
    bool waitForGeometry(const QRect& expected)
    {
        return QTest::qWaitFor([&] { return window.frameGeometry() == expected; }, 2000);
    }

    /// Sends a mouse event at a global position, as the platform would deliver it.
    void send(QEvent::Type type, QPoint global, Qt::MouseButton button = Qt::LeftButton,
              Qt::MouseButtons buttons = Qt::LeftButton)
    {
        // The local position is derived from the global one, so both coordinates the helper may
        // read describe the same point.
        QMouseEvent event(type, QPointF(window.mapFromGlobal(global)), QPointF(global), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    }
    void press(QPoint global, Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonPress, global, button, button);
    }
    void drag(QPoint global, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        // A move changes no button, so `button` is NoButton and `buttons` tells which are held.
        // NoButton here is a plain tracking move.
        send(QEvent::MouseMove, global, Qt::NoButton, buttons);
    }
    void release(QPoint global, Qt::MouseButton button = Qt::LeftButton)
    {
        // After the release no button is held any more.
        send(QEvent::MouseButtonRelease, global, button, Qt::NoButton);
    }
    void hover(QPoint global)
    {
        const QPointF local(window.mapFromGlobal(global));
        // The old position is set to the new one, since only the current position matters to the
        // cursor checks.
        QHoverEvent event(QEvent::HoverMove, local, QPointF(global), local);
        QApplication::sendEvent(&window, &event);
    }

    QMainWindow window;
    NcFramelessHelper helper;
};

} // namespace

// Changing window flags hides a shown widget in Qt, so the window still being visible after the
// second attachTo shows the flags were not set again.
TEST_F(FramelessHelperTest, AttachingMakesTheWindowFramelessOnce)
{
    EXPECT_EQ(window.windowFlags() & (Qt::FramelessWindowHint | Qt::CustomizeWindowHint),
              Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    EXPECT_TRUE(window.hasMouseTracking());
    EXPECT_TRUE(window.testAttribute(Qt::WA_Hover));
    EXPECT_TRUE(window.isVisible());
    helper.attachTo(&window);
    EXPECT_TRUE(window.isVisible());

    QWidget onTop;
    onTop.setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    {
        // Scoped so that the helper's destruction can be checked: the stays-on-top flag that
        // attaching removed comes back once `other` is gone.
        NcFramelessHelper other;
        other.attachTo(&onTop);
        EXPECT_FALSE(onTop.windowFlags() & Qt::WindowStaysOnTopHint); // replaced, not added to
    }
    EXPECT_TRUE(onTop.windowFlags() & Qt::WindowStaysOnTopHint); // given back with the helper
}

TEST_F(FramelessHelperTest, DragsMoveOrResize)
{
    // The edge being dragged follows the cursor rather than the drag's delta. For example,
    // pressing the left edge at x 103 and moving to 60 puts the left side at 60 (width 440), not
    // at 57. A resize that would go under the minimum size is dropped whole, not clamped: moving
    // the left edge from 101 to 250 would leave a width of 250 < 300, so the geometry stays at 400
    // × 200.
    const struct {
        const char* what;
        QPoint pressAt, moveTo;
        QRect expected;
    } cases[] = {
        {"surface moves", {300, 200}, {350, 170}, QRect(150, 70, 400, 200)},
        {"3 px inside left edge grows left", {103, 200}, {60, 210}, QRect(60, 100, 440, 200)},
        {"top-left corner pixel", {100, 100}, {90, 80}, QRect(90, 80, 410, 220)},
        {"bottom-right band", {499, 299}, {529, 319}, QRect(100, 100, 430, 220)},
        {"one past the right edge still grabs it", {500, 200}, {480, 200}, QRect(100, 100, 381, 200)},
        {"left edge past the minimum width stays", {101, 200}, {250, 200}, QRect(100, 100, 400, 200)},
        {"right edge past the minimum width stays", {499, 200}, {300, 200}, QRect(100, 100, 400, 200)},
        {"top edge past the minimum height stays", {300, 102}, {300, 290}, QRect(100, 100, 400, 200)},
        {"inside out is ignored", {101, 200}, {700, 200}, QRect(100, 100, 400, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same rectangle, so the expected rectangles are absolute.
        window.setGeometry(100, 100, 400, 200);
        ASSERT_TRUE(waitForGeometry(QRect(100, 100, 400, 200)));
        press(c.pressAt);
        drag(c.moveTo);
        release(c.moveTo);
        EXPECT_TRUE(waitForGeometry(c.expected)) << "got " << window.frameGeometry().x() << ","
                                                 << window.frameGeometry().y() << " "
                                                 << window.frameGeometry().width() << "x"
                                                 << window.frameGeometry().height();
    }
}

TEST_F(FramelessHelperTest, OtherButtonsAndMovesAfterReleaseDoNothing)
{
    press({300, 200}, Qt::RightButton);
    drag({350, 250}, Qt::RightButton);
    release({350, 250}, Qt::RightButton);
    press({103, 200});
    release({103, 200});
    drag({50, 200}, Qt::NoButton);
    // Flushes any geometry change the events might have queued, so a plain EXPECT_EQ can check
    // that nothing moved.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.frameGeometry(), QRect(100, 100, 400, 200));
}

// A widget that grabs the mouse (the cover flow) can keep the left release from the helper: a
// later drag with another button must neither move nor resize the window.
TEST_F(FramelessHelperTest, AfterALostLeftReleaseOnlyTheLeftButtonDrags)
{
    const struct {
        const char* what;
        QPoint pressAt;
        Qt::MouseButton button;
    } cases[] = {
        {"right drag on the surface", {300, 200}, Qt::RightButton},
        {"middle drag on the surface", {300, 200}, Qt::MiddleButton},
        {"right drag on the left edge", {102, 200}, Qt::RightButton},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window.setGeometry(100, 100, 400, 200);
        ASSERT_TRUE(waitForGeometry(QRect(100, 100, 400, 200)));
        press(c.pressAt); // its release never comes
        // A second button pressed while the left press is still open must not start a move or a
        // resize of its own.
        press(c.pressAt, c.button);
        drag(c.pressAt + QPoint(60, 40), c.button);
        release(c.pressAt + QPoint(60, 40), c.button);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.frameGeometry(), QRect(100, 100, 400, 200));
    }
    // The left button still drags afterwards.
    press({300, 200});
    drag({320, 210});
    release({320, 210});
    // The unreleased left press from the cases doesn't block a new one. A fresh drag of (20, 10)
    // moves the window to (120, 110).
    EXPECT_TRUE(waitForGeometry(QRect(120, 110, 400, 200)));
}

TEST_F(FramelessHelperTest, CursorFollowsTheBorderBand)
{
    // Corner points lie 2 px inside both edges and get the diagonal cursors. Edge points lie 1 to
    // 3 px inside a single edge.
    const struct {
        QPoint at;
        Qt::CursorShape shape;
    } cases[] = {
        {{102, 102}, Qt::SizeFDiagCursor}, {{498, 298}, Qt::SizeFDiagCursor},
        {{498, 102}, Qt::SizeBDiagCursor}, {{102, 298}, Qt::SizeBDiagCursor},
        {{102, 200}, Qt::SizeHorCursor},   {{498, 200}, Qt::SizeHorCursor},
        {{300, 103}, Qt::SizeVerCursor},   {{300, 299}, Qt::SizeVerCursor},
        {{300, 200}, Qt::ArrowCursor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        hover(c.at);
        EXPECT_EQ(window.cursor().shape(), c.shape);
        // Going back to the centre between cases proves the cursor is reset to the arrow, not just
        // left as it was.
        hover({300, 200});
        EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    }
    // Moves without a button (mouse tracking) work like hover moves.
    drag({102, 200}, Qt::NoButton);
    EXPECT_EQ(window.cursor().shape(), Qt::SizeHorCursor);

    // A maximized window shows no resize cursor, even inside the border band.
    window.showMaximized();
    hover({102, 200});
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
}
