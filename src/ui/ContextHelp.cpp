// The help line's texts and when each is published.
#include "ui/ContextHelp.h"

#include "desktop/HotKeyConfiguration.h"
#include "desktop/WindowSystem.h"
#include "snapshots/Model.h"

#include <QTime>

namespace {
// Start publishes this text first and also stores it as idleText, so ending a manual arrangement
// before any rotation tick brings it back.
QString FirstText() { return ContextHelp::tr("Press CAMERA button to take a snapshot"); }
QString ArrangingText() { return ContextHelp::tr("Move windows around to arrange them"); }
// OnMovingHook puts this in place of ArrangingText once another window is dragged while pool
// arranging; it stays until the status changes.
QString MovingText() { return ContextHelp::tr("Press the PENCIL again to disable auto-arrangement"); }
// Period of the repeating rotation timer; tests can shorten it through GetRotationTimer.
constexpr int kRotationMs = 10000;

// Built only by Initialize, in this order. RandomTip picks among them with no memory of the last
// pick, so a tip can come twice in a row. The one entry not passed through tr reads the same in
// every language.
QStringList RotationTips()
{
    return {
        ContextHelp::tr("Press CAMERA button to take a snapshot"),
        ContextHelp::tr("Press SCREEN button to restore current snapshot"),
        ContextHelp::tr("Press PUZZLE button to automatically arrange windows"),
        ContextHelp::tr("Press PENCIL button to manually arrange windows"),
        ContextHelp::tr("Use BACK and FORWARD buttons to cycle snapshots"),
        ContextHelp::tr("Press RECYCLE BIN button to delete current snapshot"),
        ContextHelp::tr("(Number of snapshots / MAX snapshots) ---->>"),
        ContextHelp::tr("Press GEAR button to change settings"),
        ContextHelp::tr("Press ? button for online help"),
        ContextHelp::tr("Press GREEN buttons to move selected window"),
        ContextHelp::tr("Press 2-ARROWS button to send window to the other screen"),
        ContextHelp::tr("Press ALT+CTRL and a number on the keypad to arrange windows"),
        ContextHelp::tr("Press ALT+CTRL and 0 on the keypad to send to another screen"),
        ContextHelp::tr("Press ALT+CTRL and move a window to arrange it"),
        ContextHelp::tr("Move Brivane near screen edges to tabify it"),
        ContextHelp::tr("You can change Brivane transparency in the settings"),
        ContextHelp::tr("You can use mouse wheel to cycle snapshots"),
        QStringLiteral("www.varnelstudio.com"),
        ContextHelp::tr("Restoring a snapshot will launch all the closed applications"),
        ContextHelp::tr("You can minimize Brivane to the system tray"),
        ContextHelp::tr("Click anywhere and drag to move Brivane window"),
    };
}
} // namespace

QString ContextHelp::TilingMessage()
{
    return tr("The window manager tiles the windows here: placing them is its job, not Brivane's");
}

ContextHelp& ContextHelp::Instance()
{
    // Created with new and never deleted, so no destructor runs at exit, whatever order other
    // statics are destroyed in.
    static ContextHelp* instance = new ContextHelp(Model::Instance());
    return *instance;
}

ContextHelp::ContextHelp(Model& model) : model(model)
{
    // Single-shot: each ShowMessage restarts it, so a newer message gets its full time, and
    // OnMessageTimeout runs once per message.
    messageTimer.setSingleShot(true);
    messageTimer.setInterval(kMessageMs);
    connect(&messageTimer, &QTimer::timeout, this, &ContextHelp::OnMessageTimeout);
}

void ContextHelp::Start()
{
    if (started)
        return;
    // Initialize makes the connections; because started guards the call, a second Start cannot
    // connect the slots twice.
    Initialize();
    started = true;
    // Set directly, because SetBaseText records idleText only while the model is idle.
    idleText = FirstText();
    SetBaseText(FirstText());
    // A tiling window manager and keys another program holds (a window manager's own shortcuts)
    // are told once, at start; the settings dialog marks the keys for as long as they stay taken.
    // The keys matter less where no key places a window.
    const QList<int>& refused = model.RefusedHotkeys();
    // Only one message can show, as each ShowMessage replaces the last, so tiling wins over
    // refused keys. Two refused keys give "2 hotkeys are taken by another program…"; one names the
    // key.
    if (WindowSystem::HasCurrent() && WindowSystem::Current().TilesWindows())
        ShowMessage(TilingMessage());
    else if (refused.size() == 1)
        ShowMessage(tr("%1 is taken by another program: choose another key in the settings")
                        .arg(HotKeyConfiguration::KeyName(refused.first())));
    else if (refused.size() > 1)
        ShowMessage(tr("%1 hotkeys are taken by another program: choose other keys in the settings")
                        .arg(refused.size()));
}

void ContextHelp::Initialize()
{
    tips = RotationTips();
    // Seeded from the time of day in milliseconds, so the order of tips differs from one run to
    // the next.
    random.seed(quint32(QTime::currentTime().msecsSinceStartOfDay()));
    rotationTimer.setInterval(kRotationMs);
    rotationTimer.setSingleShot(false);
    rotationTimer.start();
    connect(&model, &Model::StatusChanged, this, &ContextHelp::OnModelStatusChanged);
    connect(&rotationTimer, &QTimer::timeout, this, &ContextHelp::OnTimeout);
    // Set by SetMainWindow; without it no moving hook arrives and MovingText is never shown.
    if (connectMainWindow)
        connectMainWindow();
}

QString ContextHelp::RandomTip()
{
    // Before Start the list is empty, and the tip is an empty text.
    if (tips.isEmpty())
        return QString();
    // Modulo the count: with 21 tips, a draw of 1000 gives 1000 % 21 = 13, the fourteenth tip.
    return tips.at(int(random.generate() % quint32(tips.size())));
}

void ContextHelp::SetBaseText(const QString& text)
{
    baseText = text;
    // Instructions set while arranging never overwrite the tip that idle brings back.
    if (model.GetStatus() == StatusIdle)
        idleText = text;
    Publish();
}

void ContextHelp::Publish()
{
    // Priority order: message, then hint, then base text, so a hint or message hides the tip
    // without losing it.
    if (!message.isEmpty())
        emit ContextHelpChanged(message);
    else if (!hint.isEmpty())
        emit ContextHelpChanged(hint);
    else
        emit ContextHelpChanged(baseText);
}

void ContextHelp::OnModelStatusChanged(ModelStatus status)
{
    // The previous status comes from shownStatus, since the model already reports the new one.
    const ModelStatus before = shownStatus;
    shownStatus = status;
    // Only idle and pool arranging change the base text. Arranging, then idle, restores the stored
    // tip; idle after any other status draws a new random one.
    if (status == StatusIdle) {
        // The end of manual arrangement brings back the tip it replaced.
        SetBaseText(before == StatusPoolArranging && !idleText.isEmpty() ? idleText : RandomTip());
    } else if (status == StatusPoolArranging) {
        SetBaseText(ArrangingText());
    }
}

void ContextHelp::OnTimeout()
{
    // A message or hint on the line stays; the tip under it changes.
    if (model.GetStatus() != StatusIdle)
        return;
    // Both are set, so an arrangement started after this tick returns to this tip.
    baseText = idleText = RandomTip();
    // Under a message or hint the new tip is stored but not shown; Publish shows it once they
    // clear.
    if (message.isEmpty() && hint.isEmpty())
        emit ContextHelpChanged(baseText);
}

void ContextHelp::OnMovingHook(WindowHandle)
{
    if (model.GetStatus() == StatusPoolArranging)
        SetBaseText(MovingText());
}

void ContextHelp::ShowMessage(const QString& text)
{
    message = text;
    // An empty text cancels a pending timeout and lets the line fall back to the hint or the base
    // text at once.
    if (message.isEmpty())
        messageTimer.stop();
    else
        messageTimer.start();
    Publish();
}

void ContextHelp::ShowHint(const QString& text)
{
    // The pad buttons send the hint on every Enter; an unchanged text is not published again.
    if (text == hint)
        return;
    hint = text;
    // While a message is up the hint is only stored; OnMessageTimeout publishes it when the
    // message goes.
    if (message.isEmpty())
        Publish();
}

void ContextHelp::OnMessageTimeout()
{
    // Clearing the message lets Publish fall back to the hint, else the base text, whichever is
    // current now.
    message.clear();
    Publish();
}
