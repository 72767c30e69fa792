// The main window's one-line help: a tip rotating every ten seconds while idle, instructions
// while windows are arranged by hand, a short message after something happened, and a hint while
// the pointer is over a control that needs one.
#pragma once

#include "desktop/WindowHandle.h"
#include "snapshots/ModelStatus.h"

#include <QObject>
#include <QRandomGenerator>
#include <QStringList>
#include <QTimer>

#include <functional>

class Model;

class ContextHelp : public QObject
{
    Q_OBJECT

public:
    /// The one ContextHelp, following `Model::Instance()`; created on first call, never destroyed.
    static ContextHelp& Instance();
    /// The program uses `Instance`; tests build their own on their own Model.
    explicit ContextHelp(Model& model);

    /// Names the main window whose `MovingHook` signal reports another window being moved; `Start`
    /// connects it. Call before `Start`.
    template <class MainWindow>
    void SetMainWindow(MainWindow* window)
    {
        connectMainWindow = [this, window] { connect(window, &MainWindow::MovingHook, this, &ContextHelp::OnMovingHook); };
    }

    /// The first call fills the tips, starts the rotation, makes the connections and publishes
    /// "Press CAMERA button to take a snapshot", with a message first where the window manager
    /// tiles the windows, else when hotkeys were refused; later calls do nothing.
    void Start();
    /// Whether `Start` has run.
    bool IsStarted() const { return started; }
    /// The rotation list, in order; empty before `Start`.
    const QStringList& GetTips() const { return tips; }
    /// The ten-second rotation timer, running from `Start` on (tests shorten it).
    QTimer& GetRotationTimer() { return rotationTimer; }
    /// How long a message stays (tests shorten it).
    QTimer& GetMessageTimer() { return messageTimer; }
    /// How long a message stays unless a test changes it, in milliseconds.
    static constexpr int kMessageMs = 5000;
    /// The message of a desktop whose window manager tiles the windows: the placement commands
    /// leave them to it.
    static QString TilingMessage();

public slots:
    /// Idle publishes a random tip, pool arranging the arranging instructions.
    void OnModelStatusChanged(ModelStatus status);
    /// A rotation tick: a new random tip while idle, nothing otherwise.
    void OnTimeout();
    /// Another window is being moved: while pool arranging, says how to leave the mode.
    void OnMovingHook(WindowHandle window);
    /// Shows `text` for a few seconds, then the line returns to what it showed before.
    void ShowMessage(const QString& text);
    /// Shows `text` instead of the tips and instructions until it is cleared with an empty text;
    /// a message still goes first.
    void ShowHint(const QString& text);

signals:
    /// The text the help line should show.
    void ContextHelpChanged(const QString& text);

private:
    void Initialize();
    QString RandomTip();
    /// The tip or instruction the line shows when neither a message nor a hint is up.
    void SetBaseText(const QString& text);
    /// Publishes what the line should show now: the message, else the hint, else the base text.
    void Publish();
    void OnMessageTimeout();

    Model& model;
    QStringList tips;
    QTimer rotationTimer;
    QTimer messageTimer;
    QString baseText;
    QString idleText; // the last tip, shown again when manual arrangement ends
    QString message;
    QString hint;
    ModelStatus shownStatus = StatusIdle;
    bool started = false;
    std::function<void()> connectMainWindow;
    QRandomGenerator random;
};
