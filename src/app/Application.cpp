// Start-up of the running program and the wiring of its objects.
#include "app/Application.h"

#include "app/Constants.h"
#ifdef BRIVANE_DBUS
#include "app/BrivaneDBus.h"
#endif
#include "desktop/DataLocation.h"
#include "desktop/PlatformWindowSystem.h"
#include "desktop/WidgetUnits.h"
#include "desktop/WindowSystem.h"
#include "snapshots/Model.h"
#include "ui/ContextHelp.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QShortcut>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace {
// Qt ends the process with exit(1) as soon as its own X connection breaks, before or after the
// window system reports the loss; the snapshots are then saved on the way out.
enum class AtExit { Nothing, Save, Saved };
AtExit atExit = AtExit::Nothing;

void SaveSnapshotsAtExit()
{
    if (atExit == AtExit::Nothing)
        return;
    const bool saved = atExit == AtExit::Saved || Model::Instance().SaveSnapshots();
    atExit = AtExit::Nothing;
    // Qt's exit status says its connection broke; for us that is the end of the session, which
    // ends well once the snapshots are saved. The rest of the exit would tear down a toolkit
    // whose display is gone.
    std::fflush(nullptr);
    std::_Exit(saved ? 0 : 1);
}

// One lock per executable path, so a second start of the same executable finds the first.
QString InstanceLockName()
{
    const QByteArray path = QCoreApplication::applicationFilePath().toUtf8();
    return QStringLiteral("brivane-") +
           QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(16));
}

const QString kIconPath = QStringLiteral(":/images/images/icon.png");

// Installs the translation for the user's language when there is one: the program's own (beside
// the executable in the build folder, or where it is installed) and Qt's for its standard dialogs.
void LoadTranslations(QCoreApplication& app)
{
    const QString programDir = QCoreApplication::applicationDirPath();
    const QLocale locale = QLocale::system();
    auto* own = new QTranslator(&app);
    for (const QString& dir : {programDir + QStringLiteral("/translations"),
                               programDir + QStringLiteral("/../share/brivane/translations")}) {
        if (own->load(locale, QStringLiteral("brivane"), QStringLiteral("_"), dir)) {
            QCoreApplication::installTranslator(own);
            break;
        }
    }
    auto* qt = new QTranslator(&app);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
}
} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), instanceLock(InstanceLockName()), installerMutex(installerMutexName),
      expandAction(this), quitAction(this)
{
    LoadTranslations(*this);
    expandAction.setText(tr("Expand"));
    quitAction.setText(tr("Quit"));
    // The program ends only through the confirmed exit question (also from the tray's Quit) or
    // the end of the session; closing the settings dialog while the main window is in the tray
    // leaves no visible window, and that is no reason to end without saving.
    setQuitOnLastWindowClosed(false);
}

Application::~Application()
{
#ifdef BRIVANE_DBUS
    scripting.reset();
#endif
    atExit = AtExit::Nothing;
    // The main window still reports its deactivation while it is destroyed, after the opacity
    // effect is gone: from here on the Model reaches none of the widgets.
    if (host)
        Model::Instance().SetApplication(nullptr);
    if (windowSystem)
        WindowSystem::SetCurrent(nullptr);
}

bool Application::IsRunning()
{
    return !instanceLock.TryAcquire();
}

bool Application::Init()
{
    CreateInstallerMutex();
    // Caught before any window shows: a signal during the start is handled by the event loop,
    // after the store has been loaded, and ends the program as cleanly as a later one.
    terminationSignals = std::make_unique<TerminationSignals>();
    connect(terminationSignals.get(), &TerminationSignals::Received, this, &Application::SaveSnapshotsAndQuit);

    // The desktop comes first: the Model measures the screens when it is created.
    if (!WindowSystem::HasCurrent()) {
        QString error;
        windowSystem = CreatePlatformWindowSystem(error);
        if (!windowSystem) {
            std::fprintf(stderr, "brivane: %s\n", qPrintable(error));
            return false;
        }
        WindowSystem::SetCurrent(windowSystem.get());
    }
    connect(&WindowSystem::Current(), &WindowSystem::ConnectionLost, this, &Application::SaveSnapshotsAndQuit);

    mainUi.setupUi(&mainWindow);
    mainWindow.setAttribute(Qt::WA_TranslucentBackground);

    settingsUi.setupUi(&settingsDialog);
#ifndef Q_OS_WIN
    // The form speaks of Windows; a Linux desktop starts programs when the user logs in.
    settingsUi.checkBoxRunAtStartup->setText(tr("Run automatically when I log in"));
#endif
    settingsDialog.setWindowFlags(settingsDialog.windowFlags() | Qt::WindowStaysOnTopHint);
    settingsDialog.setSizeGripEnabled(true);

    Model& model = Model::Instance();
    host = std::make_unique<MainWindowHost>(model, mainWindow, mainUi, screenOverlay, opacityEffect, trayIcon);
    model.SetApplication(host.get());
    controller = std::make_unique<Controller>(model, mainWindow, mainUi, settingsDialog, settingsUi, screenOverlay);

    ConnectSignals();

    controller->OnModelStatusChanged(StatusIdle);
    controller->UpdateSnapshotsCounter();

    mainUi.pictureflowSnapshots->setSlideSize(model.GetThumbnailSize());
    mainUi.pictureflowSnapshots->setBackgroundColor(coverFlowBackground);

    setWindowIcon(QIcon(kIconPath));
    mainWindow.setWindowTitle(QStringLiteral("Brivane"));

    const QString dataFolder = DataFolderPath();
    MakeDataFolder();
    model.SetSnapshotsPath(dataFolder + snapshotsFileName);
    model.SetConfigurationFile(dataFolder + configFileName);

    // A tiling window manager would squeeze the window into a tile, where it can neither fold nor
    // dock, and where its size is no longer its own: dialogs float there, at their own size.
    if (WindowSystem::Current().TilesWindows())
        mainWindow.setWindowFlags(mainWindow.windowFlags() | Qt::Dialog);

    // The window appears in the middle of the primary work area, where it is placed on purpose:
    // left to the window manager, the window would believe itself at (0, 0), docked at the top,
    // until the window manager's placement arrives, and a pointer outside would fold it.
    PlaceMainWindowAtStart();

    if (!QFile::exists(model.GetConfigurationFile()))
        model.WriteDefaultConfiguration();
    model.LoadConfiguration();

    settingsUi.labelVersionInfo->setText(Model::VersionText());

    mainWindow.setGraphicsEffect(&opacityEffect);
    host->SetOpacity(1.0f);
    // A compositor started or ended while the window is inactive changes what its opacity can be.
    connect(&WindowSystem::Current(), &WindowSystem::CompositorChanged, &mainWindow, &MyMainWindow::ApplyOpacity);
    // The overlay changes between its sheet and its shaped form at once, also in the middle of a drag.
    connect(&WindowSystem::Current(), &WindowSystem::CompositorChanged, &screenOverlay, qOverload<>(&QWidget::update));

    setFont(QFont(QStringLiteral("Arial"), 8));

    model.SetShape(ShapeFull);
    // Before the window appears: once the user (or a script waiting for the window) sees it, the
    // hotkeys work, and a press meanwhile is not taken by a window manager binding the same keys.
    model.RegisterHotkeys();
    mainWindow.show();
    mainWindowManaged.Watch();
    connect(&WindowSystem::Current(), &WindowSystem::WindowManagerChanged, &mainWindowManaged,
            &WindowManagerReminder::Watch);

    WindowSystem::Current().InstallDragWatcher();

    LoadStoredSnapshots();

    trayIcon.setIcon(QIcon(kIconPath));
    trayMenu.addAction(&expandAction);
    trayMenu.addSeparator();
    trayMenu.addAction(&quitAction);
    trayIcon.setContextMenu(&trayMenu);

    ContextHelp& help = ContextHelp::Instance();
    help.SetMainWindow(&mainWindow);
    help.Start();

#ifdef BRIVANE_DBUS
    // Last: a script's call finds every object in place.
    scripting = BrivaneDBus::Register(model);
#endif
    return true;
}

void Application::PlaceMainWindowAtStart()
{
    // The work area in the window's own units: with a scale factor the desktop counts more pixels.
    const QVector<ScreenInfo> screens = WidgetUnits::Screens();
    const int primary = WindowSystem::Current().PrimaryScreen();
    mainWindow.resize(Model::Instance().GetFullSize());
    if (primary < 0 || primary >= screens.size())
        return;
    QRect frame(QPoint(), mainWindow.size());
    frame.moveCenter(screens[primary].available.center());
    mainWindow.move(frame.topLeft());
}

// ---- Snapshot store: loaded at start, saved also when the session ends without a confirmed exit ----

void Application::LoadStoredSnapshots()
{
    Model& model = Model::Instance();
    model.LoadSnapshots();
    if (model.GetSnapshotCount() == 0)
        model.TakeSnapshot();
    // Exit handlers run in reverse order of registration, interleaved with the destruction of
    // function statics: writing a store once now creates every static a save uses (image writers,
    // codecs) before the handler is registered, so they are still alive when it runs.
    Snapshot probe;
    probe.GetThumbnail() = QImage(1, 1, QImage::Format_RGB32);
    SnapshotsSerializer::ToArchive({probe});
    static const bool registered = std::atexit(SaveSnapshotsAtExit) == 0;
    if (registered)
        atExit = AtExit::Save;
}

void Application::SaveSnapshotsAndQuit()
{
    if (atExit == AtExit::Saved)
        return;
    const bool saved = Model::Instance().SaveSnapshots();
    // Qt may still end the process itself on the way out (its connection broke too).
    atExit = saved ? AtExit::Saved : AtExit::Save;
    QCoreApplication::exit(0);
}

// ---- Wiring -------------------------------------------------------------------------------------

void Application::ConnectSignals()
{
    Model& model = Model::Instance();
    Controller* c = controller.get();
    MyMainWindow* w = &mainWindow;
    Ui::MainWindow& m = mainUi;
    Ui::DialogSettings& s = settingsUi;

    connect(m.pushButtonTakeSnapshot, &QPushButton::clicked, c, &Controller::OnTakeSnapshot);
    connect(m.pushButtonRestoreSnapshot, &QPushButton::clicked, c, &Controller::OnRestoreSnapshot);
    connect(m.pushButtonDeleteSnapshot, &QPushButton::clicked, c, &Controller::OnRemoveSnapshot);
    connect(&model, &Model::SnapshotAdded, c, &Controller::OnSnapshotAdded);
    connect(&model, &Model::SnapshotRemoved, c, &Controller::OnSnapshotRemoved);
    connect(m.pictureflowSnapshots, &PictureFlow::centerSlideDoubleClicked, c, &Controller::OnRestoreSnapshot);
    connect(m.pushButtonArrange, &QPushButton::clicked, c, &Controller::OnArrange);
    connect(w, &MyMainWindow::EnterResizingHook, c, &Controller::OnEnterResizingHook);
    connect(w, &MyMainWindow::ResizingHook, c, &Controller::OnResizingHook);
    connect(w, &MyMainWindow::ExitResizingHook, c, &Controller::OnExitResizingHook);
    connect(w, &MyMainWindow::MovingHook, c, &Controller::OnMovingHook);
    connect(w, &MyMainWindow::MouseEnters, c, &Controller::OnMouseEnters);
    // A folded tab reached from the keyboard unfolds as the pointer would unfold it.
    connect(w, &MyMainWindow::UnfoldRequested, c, [c] { c->OnMouseEnters(nullptr); });
    connect(w, &MyMainWindow::MouseLeaves, c, &Controller::OnMouseLeaves);
    connect(m.pushButtonClose, &QPushButton::clicked, c, &Controller::OnButtonClose);
    connect(&model, &Model::StatusChanged, c, &Controller::OnModelStatusChanged);
    connect(m.pushButtonNext, &QPushButton::clicked, c, &Controller::OnNext);
    connect(m.pushButtonPrevious, &QPushButton::clicked, c, &Controller::OnPrevious);
    connect(m.pushButtonHelp, &QPushButton::clicked, c, &Controller::OnButtonHelp);
    connect(&model, &Model::SnapshotsMaximunNumberReached, c, &Controller::OnSnapshotMaximunNumberReached);
    connect(&model, &Model::SnapshotsMaximunNumberLeft, c, &Controller::OnSnapshotMaximunNumberLeft);
    connect(&ContextHelp::Instance(), &ContextHelp::ContextHelpChanged, c, &Controller::OnContextHelpChanged);
    // Toggled, not clicked: assistive technology toggles the button without a click.
    connect(m.pushButtonArrangePool, &QPushButton::toggled, c, &Controller::OnArrangePool);
    connect(w, &MyMainWindow::EscPressed, c, &Controller::OnEscPressed);
    connect(s.pushButton_VisitWebsite, &QPushButton::clicked, c, &Controller::OnVisitWebsite);
    connect(w, &MyMainWindow::ApplicationClosing, c, &Controller::OnApplicationClosing);
    // After the Controller has saved: the confirmed exit is the program's own way out.
    connect(w, &MyMainWindow::ApplicationClosing, this, &QCoreApplication::quit);
    connect(s.pushButton_FacebookShare, &QPushButton::clicked, c, &Controller::OnFacebookShare);
    connect(this, &QGuiApplication::lastWindowClosed, &model, &Model::OnExit);
    connect(w, &MyMainWindow::ManualArrangementSwitchOn, c, &Controller::OnManualArrangementSwitchOn);
    connect(w, &MyMainWindow::HotkeyPressed, c, &Controller::OnHotkeyPressed);
    connect(m.pushButtonSettings, &QPushButton::clicked, c, &Controller::OnSettings);
    connect(s.pushButtonOk, &QPushButton::clicked, c, &Controller::OnSettingsOk);
    connect(s.pushButtonCancel, &QPushButton::clicked, c, &Controller::OnSettingsCancel);
    connect(s.pushButtonApply, &QPushButton::clicked, c, &Controller::OnSettingsApply);
    connect(m.pushButton_UpLeft, &QPushButton::clicked, c, &Controller::OnUpLeftPressed);
    connect(m.pushButton_Up, &QPushButton::clicked, c, &Controller::OnUpPressed);
    connect(m.pushButton_UpRight, &QPushButton::clicked, c, &Controller::OnUpRightPressed);
    connect(m.pushButton_Left, &QPushButton::clicked, c, &Controller::OnLeftPressed);
    connect(m.pushButton_Center, &QPushButton::clicked, c, &Controller::OnCenterPressed);
    connect(m.pushButton_Right, &QPushButton::clicked, c, &Controller::OnRightPressed);
    connect(m.pushButton_DownLeft, &QPushButton::clicked, c, &Controller::OnDownLeftPressed);
    connect(m.pushButton_Down, &QPushButton::clicked, c, &Controller::OnDownPressed);
    connect(m.pushButton_DownRight, &QPushButton::clicked, c, &Controller::OnDownRightPressed);
    connect(m.pushButton_ChangeScreen, &QPushButton::clicked, c, &Controller::OnChangeScreenPressed);
    connect(&model, &Model::ShapeChanged, c, &Controller::OnShapeChanged);
    connect(&trayIcon, &QSystemTrayIcon::activated, c, &Controller::OnIconActivated);
    connect(&expandAction, &QAction::triggered, c, &Controller::OnTrayMenuExpand);
    connect(&quitAction, &QAction::triggered, c, &Controller::OnTrayMenuQuit);
    connect(s.pushButtonChangeUpLeft, &QPushButton::clicked, c, &Controller::OnSettingsChangeUpLeft);
    connect(s.pushButtonChangeUp, &QPushButton::clicked, c, &Controller::OnSettingsChangeUp);
    connect(s.pushButtonChangeUpRight, &QPushButton::clicked, c, &Controller::OnSettingsChangeUpRight);
    connect(s.pushButtonChangeLeft, &QPushButton::clicked, c, &Controller::OnSettingsChangeLeft);
    connect(s.pushButtonChangeCenter, &QPushButton::clicked, c, &Controller::OnSettingsChangeCenter);
    connect(s.pushButtonChangeRight, &QPushButton::clicked, c, &Controller::OnSettingsChangeRight);
    connect(s.pushButtonChangeDownLeft, &QPushButton::clicked, c, &Controller::OnSettingsChangeDownLeft);
    connect(s.pushButtonChangeDown, &QPushButton::clicked, c, &Controller::OnSettingsChangeDown);
    connect(s.pushButtonChangeDownRight, &QPushButton::clicked, c, &Controller::OnSettingsChangeDownRight);
    connect(s.pushButtonChangeScreen, &QPushButton::clicked, c, &Controller::OnSettingsChangeScreen);
    connect(&settingsDialog, &QDialogSettings::VisibilityChanged, c, &Controller::OnSettingsVisibilityChanged);
    connect(s.pushButtonDefaultKeys, &QPushButton::clicked, c, &Controller::OnSettingsDefaultKeys);

    // The help line's messages and the placement pad's hint.
    connect(c, &Controller::Message, &ContextHelp::Instance(), &ContextHelp::ShowMessage);
    connect(c, &Controller::Hint, &ContextHelp::Instance(), &ContextHelp::ShowHint);
    // Ctrl+Z anywhere in the main window.
    auto* undo = new QShortcut(QKeySequence::Undo, w);
    connect(undo, &QShortcut::activated, c, &Controller::OnUndo);
    for (QAbstractButton* button : w->findChildren<QAbstractButton*>())
        buttonKeys.Watch(button);

    // The platform boundary: the desktop's hotkey presses and drag reports reach the main window's
    // dispatch, and the last active window of another application is the one the placement
    // commands move.
    WindowSystem& ws = WindowSystem::Current();
    connect(&ws, &WindowSystem::HotkeyMessage, w, &MyMainWindow::OnHotkeyMessage);
    connect(&ws, &WindowSystem::HookReport, w, &MyMainWindow::OnHookReport);
    connect(&ws, &WindowSystem::ForegroundChanged, &model, &Model::OnForegroundChanged);
    connect(&ws, &WindowSystem::WindowDestroyed, &model, &Model::OnWindowDestroyed);
    connect(&ws, &WindowSystem::SystemTrayChanged, c, &Controller::OnSystemTrayChanged);
}

// ---- Data folder and installer lock -------------------------------------------------------------

QString Application::DataFolderPath()
{
    return UserDataLocation() + QDir::separator() + dataFolderName + QDir::separator();
}

void Application::MakeDataFolder()
{
    // The user's snapshots and settings: private to the user from the moment the folder exists.
    const QString folder = QDir::cleanPath(DataFolderPath());
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void Application::CreateInstallerMutex()
{
    installerMutex.TryAcquire();
}
