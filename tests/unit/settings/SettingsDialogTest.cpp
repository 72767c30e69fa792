// The settings dialog's window: every key pressed in it leaves as a virtual-key code and reaches
// none of its widgets; Alt combinations pass; showing and hiding are reported.
#include "ui/QDialogSettings.h"

#include "desktop/HotKeyConfiguration.h"
#include "desktop/QtVirtualKeys.h"
#include "ui_DialogSettings.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds the generated form into a bare dialog and records both of its signals; no screen or model
// is involved.
class SettingsDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // setupUi creates the real widgets as children of the dialog, so the tests can check that
        // none of them receives a key.
        ui.setupUi(&dialog);
        // One entry per key reported, modifier keys included, in the order they went down.
        QObject::connect(&dialog, &QDialogSettings::VirtualKeyPressed, [this](quint32 key) { keys.append(key); });
        QObject::connect(&dialog, &QDialogSettings::VisibilityChanged, [this](QEvent::Type type) { visibility.append(type); });
    }

    // Key clicks target the native window, which exists only after show. ASSERT in a void helper
    // returns only from the helper, so the test goes on after a failure here.
    void ShowDialog()
    {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        ASSERT_NE(dialog.windowHandle(), nullptr);
    }

    /// Presses and releases a key on the dialog's window, as the platform delivers it.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The click goes to the QWindow rather than to a widget, which is the path platform input
        // takes, so anything the dialog sets up on that path is exercised.
        QTest::keyClick(dialog.windowHandle(), key, modifiers);
    }

    QDialogSettings dialog;
    Ui::DialogSettings ui;
    // Cleared before each row of kKeys.
    QVector<quint32> keys;
    QVector<QEvent::Type> visibility;
};

struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // The code expected as the last report of the press, after any Shift or Control reports.
    quint32 virtualKey;
    const char* name; // the name the shortcut page then shows; null: a code without a name
};

// Several rows expect one code from different Qt keys: F with and without Shift, a keypad key with
// NumLock on or off, Return and keypad Enter, Tab and Backtab. The mapping therefore goes by the
// key, not by the character it produces.
const KeyCase kKeys[] = {
    {Qt::Key_F, Qt::NoModifier, 0x46, "F key"},
    {Qt::Key_F, Qt::ShiftModifier, 0x46, "F key"},
    {Qt::Key_Z, Qt::ControlModifier, 0x5A, "Z key"},
    {Qt::Key_4, Qt::NoModifier, 0x34, "4 key"},
    {Qt::Key_Exclam, Qt::ShiftModifier, 0x31, "1 key"},
    // The keypad with NumLock on and off: the same key either way.
    {Qt::Key_0, Qt::KeypadModifier, 0x60, "Numeric keypad 0 key"},
    {Qt::Key_4, Qt::KeypadModifier, 0x64, "Numeric keypad 4 key"},
    {Qt::Key_Left, Qt::KeypadModifier, 0x64, "Numeric keypad 4 key"},
    {Qt::Key_Clear, Qt::KeypadModifier, 0x65, "Numeric keypad 5 key"},
    {Qt::Key_Home, Qt::KeypadModifier, 0x67, "Numeric keypad 7 key"},
    {Qt::Key_PageUp, Qt::KeypadModifier, 0x69, "Numeric keypad 9 key"},
    {Qt::Key_Insert, Qt::KeypadModifier, 0x60, "Numeric keypad 0 key"},
    {Qt::Key_Asterisk, Qt::KeypadModifier, 0x6A, "Multiply key"},
    {Qt::Key_Plus, Qt::KeypadModifier, 0x6B, "Add key"},
    {Qt::Key_Minus, Qt::KeypadModifier, 0x6D, "Subtract key"},
    {Qt::Key_Slash, Qt::KeypadModifier, 0x6F, nullptr},
    {Qt::Key_Delete, Qt::KeypadModifier, 0x6E, "Decimal key"},
    {Qt::Key_Enter, Qt::KeypadModifier, 0x0D, "ENTER key"},
    // The dedicated navigation block.
    {Qt::Key_Left, Qt::NoModifier, 0x25, "LEFT ARROW key"},
    {Qt::Key_Home, Qt::NoModifier, 0x24, "HOME key"},
    {Qt::Key_PageDown, Qt::NoModifier, 0x22, "PAGE DOWN key"},
    {Qt::Key_Insert, Qt::NoModifier, 0x2D, "INS key"},
    {Qt::Key_Delete, Qt::NoModifier, 0x2E, "DEL key"},
    {Qt::Key_F1, Qt::NoModifier, 0x70, nullptr},
    {Qt::Key_F12, Qt::NoModifier, 0x7B, nullptr},
    {Qt::Key_F24, Qt::NoModifier, 0x87, nullptr},
    {Qt::Key_Space, Qt::NoModifier, 0x20, "SPACEBAR"},
    {Qt::Key_Return, Qt::NoModifier, 0x0D, "ENTER key"},
    {Qt::Key_Escape, Qt::NoModifier, 0x1B, "ESC key"},
    {Qt::Key_Tab, Qt::NoModifier, 0x09, "TAB key"},
    {Qt::Key_Backtab, Qt::ShiftModifier, 0x09, "TAB key"},
    {Qt::Key_Backspace, Qt::NoModifier, 0x08, "BACKSPACE key"},
    {Qt::Key_Shift, Qt::NoModifier, 0x10, "SHIFT key"},
    {Qt::Key_Control, Qt::NoModifier, 0x11, "CTRL key"},
    {Qt::Key_Semicolon, Qt::NoModifier, 0xBA, nullptr},
    {Qt::Key_Question, Qt::ShiftModifier, 0xBF, nullptr},
};

TEST_F(SettingsDialogTest, KeysLeaveAsTheirVirtualKeyCodes)
{
    ShowDialog();
    for (const KeyCase& c : kKeys) {
        // The modifiers go into the trace because the same Qt key appears in several rows with
        // different modifiers.
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString() + " modifiers " + std::to_string(int(c.modifiers)));
        keys.clear();
        Press(c.key, c.modifiers);
        // Shift and Control go down first and are keys of their own.
        const int modifierKeys = (c.modifiers & Qt::ShiftModifier ? 1 : 0) + (c.modifiers & Qt::ControlModifier ? 1 : 0);
        // For example, Ctrl+Z gives two reports, Control's and then Z's. Rows with only the keypad
        // modifier, or none, give one.
        ASSERT_EQ(keys.size(), 1 + modifierKeys);
        EXPECT_EQ(keys.last(), c.virtualKey);
        // Rows with a null name have a code but no name to compare, so only the code is checked.
        if (c.name) {
            // The code the dialog reports and the name the shortcut page shows for it must agree.
            EXPECT_EQ(HotKeyConfiguration::KeyName(int(c.virtualKey)), QString::fromLatin1(c.name));
        }
    }
    EXPECT_TRUE(dialog.isVisible()) << "Escape and Enter only report their codes";
}

// Space would toggle the check box, Tab would move focus, Right and End would move the slider, and
// Escape would close the dialog. None of that may happen, yet each key is still reported.
TEST_F(SettingsDialogTest, KeysNeverReachTheDialogsWidgets)
{
    ShowDialog();
    ui.checkBoxAlwaysOnTop->setChecked(false);
    ui.checkBoxAlwaysOnTop->setFocus();
    // A middle value, so that Right and End would both change it if they got through.
    ui.horizontalSliderTransparencyOverlay->setValue(50);

    Press(Qt::Key_Space);
    EXPECT_FALSE(ui.checkBoxAlwaysOnTop->isChecked());
    Press(Qt::Key_Tab);
    EXPECT_TRUE(ui.checkBoxAlwaysOnTop->hasFocus());
    ui.horizontalSliderTransparencyOverlay->setFocus();
    Press(Qt::Key_Right);
    Press(Qt::Key_End);
    EXPECT_EQ(ui.horizontalSliderTransparencyOverlay->value(), 50);
    Press(Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());

    // Five presses and five codes, in the order the keys were pressed.
    EXPECT_EQ(keys, (QVector<quint32>{0x20, 0x09, 0x27, 0x23, 0x1B}));
}

// With Alt the dialog reports nothing and passes the key on. Alt alone, Alt+F and Alt+Right are
// all silent, and Right reaches the focused slider, raising it one step from 50 to 51.
TEST_F(SettingsDialogTest, AltCombinationsPassUnreported)
{
    ShowDialog();
    ui.horizontalSliderTransparencyOverlay->setValue(50);
    ui.horizontalSliderTransparencyOverlay->setFocus();

    Press(Qt::Key_Alt);
    Press(Qt::Key_F, Qt::AltModifier);
    Press(Qt::Key_Right, Qt::AltModifier);
    EXPECT_TRUE(keys.isEmpty());
    EXPECT_EQ(ui.horizontalSliderTransparencyOverlay->value(), 51) << "the slider got the key";
}

TEST_F(SettingsDialogTest, KeysWithoutACodeAreSwallowedSilently)
{
    ShowDialog();
    ui.checkBoxRunAtStartup->setFocus();
    for (Qt::Key key : {Qt::Key_Eacute, Qt::Key_unknown, Qt::Key_AltGr}) {
        // Checks that each key really has no code: VirtualKeyFromQtKey returns 0 for it.
        EXPECT_EQ(VirtualKeyFromQtKey(key, Qt::NoModifier), 0);
        // Sent with an empty text, so no character comes with the event.
        QTest::sendKeyEvent(QTest::Click, dialog.windowHandle(), key, QString(), Qt::NoModifier);
    }
    EXPECT_TRUE(keys.isEmpty());
    // Focus stays on the check box, so none of the keys moved it either.
    EXPECT_TRUE(ui.checkBoxRunAtStartup->hasFocus());
}

TEST_F(SettingsDialogTest, ShowingAndHidingAreReported)
{
    ShowDialog();
    dialog.hide();
    ShowDialog();
    dialog.close(); // the frame's close button hides the dialog too
    EXPECT_EQ(visibility, (QVector<QEvent::Type>{QEvent::Show, QEvent::Hide, QEvent::Show, QEvent::Hide}));
    // Pins the numeric values of the two event types that the signal carries.
    EXPECT_EQ(int(QEvent::Show), 17);
    EXPECT_EQ(int(QEvent::Hide), 18);
}

TEST_F(SettingsDialogTest, CaptureSurvivesANewNativeWindow)
{
    // Start-up adds the stay-on-top hint; changing flags later makes a new native window.
    ShowDialog();
    dialog.hide();
    // The dialog is hidden first; the new flags give it a new native window at the next show, and
    // ShowDialog waits for that window.
    dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowStaysOnTopHint);
    ShowDialog();
    Press(Qt::Key_F);
    EXPECT_EQ(keys, QVector<quint32>{0x46});
}

} // namespace
