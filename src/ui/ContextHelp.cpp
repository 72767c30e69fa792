// The help line's texts and when each is published.
#include "ui/ContextHelp.h"

#include "snapshots/Model.h"

#include <QTime>

namespace {
QString FirstText() { return ContextHelp::tr("Press CAMERA button to take a snapshot"); }
QString ArrangingText() { return ContextHelp::tr("Move windows around to arrange them"); }
QString MovingText() { return ContextHelp::tr("Press the PENCIL again to disable auto-arrangement"); }
constexpr int kRotationMs = 10000;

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

ContextHelp& ContextHelp::Instance()
{
    static ContextHelp* instance = new ContextHelp(Model::Instance());
    return *instance;
}

ContextHelp::ContextHelp(Model& model) : model(model)
{
}

void ContextHelp::Start()
{
    if (started)
        return;
    Initialize();
    started = true;
    emit ContextHelpChanged(FirstText());
}

void ContextHelp::Initialize()
{
    tips = RotationTips();
    random.seed(quint32(QTime::currentTime().msecsSinceStartOfDay()));
    rotationTimer.setInterval(kRotationMs);
    rotationTimer.setSingleShot(false);
    rotationTimer.start();
    connect(&model, &Model::StatusChanged, this, &ContextHelp::OnModelStatusChanged);
    connect(&rotationTimer, &QTimer::timeout, this, &ContextHelp::OnTimeout);
    if (connectMainWindow)
        connectMainWindow();
}

QString ContextHelp::RandomTip()
{
    if (tips.isEmpty())
        return QString();
    return tips.at(int(random.generate() % quint32(tips.size())));
}

void ContextHelp::OnModelStatusChanged(ModelStatus status)
{
    if (status == StatusIdle)
        emit ContextHelpChanged(RandomTip());
    else if (status == StatusPoolArranging)
        emit ContextHelpChanged(ArrangingText());
}

void ContextHelp::OnTimeout()
{
    if (model.GetStatus() == StatusIdle)
        emit ContextHelpChanged(RandomTip());
}

void ContextHelp::OnMovingHook(WindowHandle)
{
    if (model.GetStatus() == StatusPoolArranging)
        emit ContextHelpChanged(MovingText());
}
