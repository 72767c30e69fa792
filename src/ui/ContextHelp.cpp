// The help line's texts and when each is published.
#include "ui/ContextHelp.h"

#include "snapshots/Model.h"

#include <QTime>

namespace {
const QString kFirstText = QStringLiteral("Press CAMERA button to take a snapshot");
const QString kArrangingText = QStringLiteral("Move windows around to arrange them");
const QString kMovingText = QStringLiteral("Press the PENCIL again to disable auto-arrangement");
constexpr int kRotationMs = 10000;

QStringList RotationTips()
{
    return {
        QStringLiteral("Press CAMERA button to take a snapshot"),
        QStringLiteral("Press SCREEN button to restore current snapshot"),
        QStringLiteral("Press PUZZLE button to automatically arrange windows"),
        QStringLiteral("Press PENCIL button to manually arrange windows"),
        QStringLiteral("Use BACK and FORWARD buttons to cycle snapshots"),
        QStringLiteral("Press RECYCLE BIN button to delete current snapshot"),
        QStringLiteral("(Number of snapshots / MAX snapshots) ---->>"),
        QStringLiteral("Press GEAR button to change settings"),
        QStringLiteral("Press ? button for online help"),
        QStringLiteral("Press GREEN buttons to move selected window"),
        QStringLiteral("Press 2-ARROWS button to send window to the other screen"),
        QStringLiteral("Press ALT+CTRL and a number on the keypad to arrange windows"),
        QStringLiteral("Press ALT+CTRL and 0 on the keypad to send to another screen"),
        QStringLiteral("Press ALT+CTRL and move a window to arrange it"),
        QStringLiteral("Move Brivane near screen edges to tabify it"),
        QStringLiteral("You can change Brivane transparency in the settings"),
        QStringLiteral("You can use mouse wheel to cycle snapshots"),
        QStringLiteral("www.varnelstudio.com"),
        QStringLiteral("Restoring a snapshot will launch all the closed applications"),
        QStringLiteral("You can minimize Brivane to the system tray"),
        QStringLiteral("Click anywhere and drag to move Brivane window"),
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
    emit ContextHelpChanged(kFirstText);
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
        emit ContextHelpChanged(kArrangingText);
}

void ContextHelp::OnTimeout()
{
    if (model.GetStatus() == StatusIdle)
        emit ContextHelpChanged(RandomTip());
}

void ContextHelp::OnMovingHook(WindowHandle)
{
    if (model.GetStatus() == StatusPoolArranging)
        emit ContextHelpChanged(kMovingText);
}
