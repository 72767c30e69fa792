// The started program from the keyboard and to assistive technology: a folded tab unfolds with
// Enter or Space, and the pencil switched by a screen reader switches manual arrangement.
#include "ShellTest.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>

namespace {

class KeyboardAccessTest : public ShellTest
{
};

TEST_F(KeyboardAccessTest, AFoldedTabUnfoldsWithEnterOrSpace)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        window().move(300, 0); // docked at the top
        QCoreApplication::processEvents();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&window(), &leave);
        ASSERT_EQ(model().GetShape(), ShapeTabTop);

        // Other keys leave the tab folded.
        QApplication::setActiveWindow(&window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        QTest::keyClick(window().windowHandle(), Qt::Key_A);
        EXPECT_EQ(model().GetShape(), ShapeTabTop);
        QTest::keyClick(window().windowHandle(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(model().GetShape(), ShapeFull);
        EXPECT_EQ(window().geometry(), QRect(300, 0, 760, 300));
    }
}

TEST_F(KeyboardAccessTest, TheScreenReadersToggleOfThePencilSwitchesManualArrangement)
{
    QAccessibleInterface* pencil = QAccessible::queryAccessibleInterface(ui().pushButtonArrangePool);
    ASSERT_NE(pencil, nullptr);
    for (const ModelStatus expected : {StatusPoolArranging, StatusIdle}) {
        pencil->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(model().GetStatus(), expected);
        EXPECT_EQ(ui().pushButtonArrangePool->isChecked(), expected == StatusPoolArranging);
    }
}

} // namespace
