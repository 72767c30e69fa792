// The forms from the keyboard and to assistive technology: Space and Enter on a focused button,
// the focus shown, the cover flow browsed with the arrow keys, the settings dialog's keys, the
// names and actions screen readers get, and the website button on a dark theme.
#include "ui/ButtonNames.h"
#include "ui/FocusedButtonKeys.h"
#include "ui/PictureFlow.h"
#include "ui/QDialogSettings.h"
#include "ui_DialogSettings.h"
#include "ui_MainWindow.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

bool MakeActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

/// How many pixels of `image` (within `area`) lie close to `colour`.
int PixelsNear(const QImage& image, const QColor& colour, QRect area = QRect())
{
    if (area.isNull())
        area = image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                             std::abs(c.blue() - colour.blue()) < 60
                         ? 1
                         : 0;
        }
    return count;
}

// A window shortcut that fired reaches its button as a shortcut event, and clicks it only a moment
// later: counting these events catches a second action without waiting for it.
struct ShortcutCounter : QObject
{
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Shortcut ? 1 : 0;
        return false;
    }
};

// The main window's form as the program sets it up: its buttons take Space and Enter when focused.
class MainFormKeysTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ui.setupUi(&window);
        ui.frameTabs->hide();
        window.resize(760, 300);
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
            keys.Watch(button);
        ButtonNames::Follow(&window);
        ASSERT_TRUE(MakeActive(window));
    }

    QList<QPushButton*> Buttons() const
    {
        return {ui.pushButton_UpLeft, ui.pushButton_Up, ui.pushButton_UpRight, ui.pushButton_Left,
                ui.pushButton_Center, ui.pushButton_Right, ui.pushButton_DownLeft, ui.pushButton_Down,
                ui.pushButton_DownRight, ui.pushButton_ChangeScreen, ui.pushButtonTakeSnapshot,
                ui.pushButtonRestoreSnapshot, ui.pushButtonArrangePool, ui.pushButtonArrange,
                ui.pushButtonPrevious, ui.pushButtonNext, ui.pushButtonDeleteSnapshot, ui.pushButtonSettings,
                ui.pushButtonHelp, ui.pushButtonClose};
    }

    QMainWindow window;
    Ui::MainWindow ui;
    FocusedButtonKeys keys;
};

// Space is the camera's shortcut and Enter the restore's: pressed on another focused button they
// once set off the shortcut's action instead of (or besides) the focused button's.
TEST_F(MainFormKeysTest, SpaceAndEnterClickTheFocusedButtonAndNothingElse)
{
    std::map<QPushButton*, std::unique_ptr<QSignalSpy>> clicks;
    ShortcutCounter shortcuts;
    for (QPushButton* button : Buttons()) {
        clicks[button] = std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked);
        button->installEventFilter(&shortcuts);
    }
    for (QPushButton* focused : Buttons()) {
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(testing::Message() << focused->objectName().toStdString() << " key " << key);
            focused->setFocus();
            ASSERT_TRUE(focused->hasFocus());
            for (auto& spy : clicks)
                spy.second->clear();
            shortcuts.count = 0;
            QTest::keyClick(window.windowHandle(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_EQ(shortcuts.count, 0);
            for (auto& spy : clicks)
                EXPECT_EQ(spy.second->count(), spy.first == focused ? 1 : 0) << spy.first->objectName().toStdString();
        }
    }
}

TEST_F(MainFormKeysTest, TabReachesTheButtonsAndTheFocusShows)
{
    ui.pushButton_Center->setFocus();
    const QImage plain = ui.pushButton_Up->grab().toImage();
    QTest::keyClick(window.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != ui.pushButton_Center; }, 2000));
    QWidget* reached = QApplication::focusWidget();
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(reached) || qobject_cast<PictureFlow*>(reached));

    ui.pushButton_Up->setFocus();
    const QImage focused = ui.pushButton_Up->grab().toImage();
    EXPECT_EQ(PixelsNear(plain, QColor(96, 168, 240)), 0);
    EXPECT_GT(PixelsNear(focused, QColor(96, 168, 240)), 2 * focused.width());
}

// What a screen reader gets for each button: its tool tip's words as its name, a button's role,
// and an action that clicks it; a changed tool tip renames the button.
TEST_F(MainFormKeysTest, EveryButtonIsNamedByItsToolTipAndCanBePressed)
{
    for (QPushButton* button : Buttons()) {
        SCOPED_TRACE(button->objectName().toStdString());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), button->toolTip());
        EXPECT_FALSE(button->toolTip().isEmpty());
        EXPECT_EQ(accessible->role(), button->isCheckable() ? QAccessible::CheckBox : QAccessible::Button);
        QAccessibleActionInterface* actions = accessible->actionInterface();
        ASSERT_NE(actions, nullptr);
        const QString press = button->isCheckable() ? QAccessibleActionInterface::toggleAction()
                                                    : QAccessibleActionInterface::pressAction();
        ASSERT_TRUE(actions->actionNames().contains(press));
        // What the program listens to: a click, or for the pencil a toggle.
        QSignalSpy acted(button, button->isCheckable() ? &QAbstractButton::toggled : &QAbstractButton::clicked);
        actions->doAction(press); // an animated click
        EXPECT_TRUE(QTest::qWaitFor([&] { return acted.count() == 1; }, 2000));
    }
    ui.pushButtonTakeSnapshot->setToolTip(QStringLiteral("The store is full"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(ui.pushButtonTakeSnapshot)->text(QAccessible::Name),
              "The store is full");

    QAccessibleInterface* flow = QAccessible::queryAccessibleInterface(ui.pictureflowSnapshots);
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->text(QAccessible::Name), "Snapshots");
    EXPECT_TRUE(flow->state().focusable);
}

// With the focus on the cover flow the arrow keys browse there (the buttons' Left and Right
// shortcuts stay silent), Control+arrow by ten, and the focus shows as a border.
TEST_F(MainFormKeysTest, TheCoverFlowTakesTheFocusAndMovesWithTheArrowKeys)
{
    PictureFlow& flow = *ui.pictureflowSnapshots;
    flow.setSlideSize(QSize(64, 36));
    for (int i = 0; i < 14; ++i) {
        QImage slide(64, 36, QImage::Format_RGB32);
        slide.fill(QColor::fromHsv(i * 20, 200, 200));
        flow.addSlide(slide);
    }
    const QImage unfocused = flow.grab().toImage();
    flow.setFocus();
    ASSERT_TRUE(flow.hasFocus());
    QSignalSpy previous(ui.pushButtonPrevious, &QAbstractButton::clicked);
    QSignalSpy next(ui.pushButtonNext, &QAbstractButton::clicked);

    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int centre;
    } steps[] = {
        {Qt::Key_Right, Qt::NoModifier, 1},
        {Qt::Key_Right, Qt::ControlModifier, 11},
        {Qt::Key_Right, Qt::ControlModifier, 13},
        {Qt::Key_Left, Qt::NoModifier, 12},
        {Qt::Key_Left, Qt::ControlModifier, 2},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.centre);
        QTest::keyClick(window.windowHandle(), s.key, s.modifiers);
        EXPECT_TRUE(QTest::qWaitFor([&] { return flow.centerIndex() == s.centre && !flow.isAnimating(); }, 10000))
            << flow.centerIndex();
    }
    EXPECT_EQ(previous.count() + next.count(), 0);

    const QColor highlight = flow.palette().color(QPalette::Highlight);
    const QImage focused = flow.grab().toImage();
    EXPECT_GT(PixelsNear(focused, highlight, QRect(0, 0, focused.width(), 2)), focused.width() / 2);
    EXPECT_EQ(PixelsNear(unfocused, highlight, QRect(0, 0, unfocused.width(), 2)), 0);
}

// The settings dialog takes the keys for itself only while a shortcut is captured (someone
// listens); otherwise it is a dialog like any other.
class SettingsDialogKeysTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ui.setupUi(&dialog);
        ASSERT_TRUE(MakeActive(dialog));
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(dialog.windowHandle(), key, modifiers);
    }

    QDialogSettings dialog;
    Ui::DialogSettings ui;
};

TEST_F(SettingsDialogKeysTest, WithoutACaptureTabSpaceEnterAndEscapeWorkAsInAnyDialog)
{
    ui.checkBoxAlwaysOnTop->setFocus();
    Press(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), ui.checkBoxAlwaysOnTop);

    ui.checkBoxAlwaysOnTop->setFocus();
    const bool checked = ui.checkBoxAlwaysOnTop->isChecked();
    Press(Qt::Key_Space);
    EXPECT_NE(ui.checkBoxAlwaysOnTop->isChecked(), checked);

    QSignalSpy applied(ui.pushButtonApply, &QAbstractButton::clicked);
    ui.pushButtonApply->setFocus();
    Press(Qt::Key_Return);
    EXPECT_EQ(applied.count(), 1);

    Press(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 2000));
}

TEST_F(SettingsDialogKeysTest, WhileCapturedEveryKeyIsReportedAndDoesNothingElse)
{
    QVector<quint32> keys;
    const QMetaObject::Connection capture =
        QObject::connect(&dialog, &QDialogSettings::VirtualKeyPressed, [&](quint32 key) { keys.append(key); });
    ui.checkBoxAlwaysOnTop->setFocus();
    const bool checked = ui.checkBoxAlwaysOnTop->isChecked();
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Space, Qt::Key_Escape})
        Press(key);
    EXPECT_EQ(keys, (QVector<quint32>{0x09, 0x20, 0x1B}));
    EXPECT_EQ(QApplication::focusWidget(), ui.checkBoxAlwaysOnTop);
    EXPECT_EQ(ui.checkBoxAlwaysOnTop->isChecked(), checked);
    EXPECT_TRUE(dialog.isVisible());

    // The capture over, the next Tab moves the focus again.
    QObject::disconnect(capture);
    Press(Qt::Key_Tab);
    EXPECT_EQ(keys.size(), 3);
    EXPECT_NE(QApplication::focusWidget(), ui.checkBoxAlwaysOnTop);
}

TEST_F(SettingsDialogKeysTest, ButtonsWithoutTextAreNamedAndTheChangeButtonsSayWhichKey)
{
    QAccessibleInterface* share = QAccessible::queryAccessibleInterface(ui.pushButton_FacebookShare);
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->text(QAccessible::Name), ui.pushButton_FacebookShare->toolTip());
    EXPECT_FALSE(ui.pushButton_FacebookShare->toolTip().isEmpty());
    QAccessibleInterface* change = QAccessible::queryAccessibleInterface(ui.pushButtonChangeLeft);
    EXPECT_EQ(change->text(QAccessible::Name), "Change...");
    EXPECT_EQ(change->text(QAccessible::Description), "Change the key that sends the window left");
}

// The website button's text (and the version line's) takes the theme's colour: on a dark theme it
// is light. A style sheet on them once fixed it to black.
TEST(WebsiteButtonTest, ItsTextIsReadableOnADarkTheme)
{
    QDialogSettings dialog;
    QPalette dark;
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base})
        dark.setColor(role, QColor(40, 40, 40));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        dark.setColor(role, QColor(235, 235, 235));
    dialog.setPalette(dark);
    Ui::DialogSettings ui;
    ui.setupUi(&dialog);
    ui.tabWidgetGeneral->setCurrentWidget(ui.tabKeepInTouch);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    QPushButton& website = *ui.pushButton_VisitWebsite;
    EXPECT_EQ(website.palette().color(QPalette::ButtonText), QColor(235, 235, 235));
    // The text lies right of the 24-pixel logo: light pixels there, and hardly any black ones.
    const QImage image = website.grab().toImage();
    const QRect text(40, 0, image.width() - 40, image.height());
    EXPECT_GT(PixelsNear(image, QColor(235, 235, 235), text), 40);
    EXPECT_LT(PixelsNear(image, Qt::black, text), 10);
    // So is the version line below it.
    EXPECT_EQ(ui.labelVersionInfo->palette().color(QPalette::WindowText), QColor(235, 235, 235));
}

} // namespace
