// What the Model asks of the main window, carried out on the widgets: the shapes (sizes, the
// frames shown, the tray icon), the stay-on-top hint and the opacities.
#pragma once

#include "snapshots/ModelHost.h"

class Model;
class MyMainWindow;
class QGraphicsOpacityEffect;
class QScreenOverlay;
class QSystemTrayIcon;
namespace Ui {
class MainWindow;
}

class MainWindowHost : public ModelHost
{
public:
    /// The widgets stay owned by the caller and outlive this object; `model` holds the sizes.
    MainWindowHost(Model& model, MyMainWindow& window, Ui::MainWindow& form, QScreenOverlay& overlay,
                   QGraphicsOpacityEffect& opacityEffect, QSystemTrayIcon& trayIcon);

    /// The main window's native window id.
    WindowHandle MainWindowHandle() const override;
    /// Carries out the main window's change into `shape`: sizes, the frames shown, the tray icon.
    void ApplyShape(Shape shape, Shape leaving) override;
    /// Sets or clears the main window's stay-on-top hint and shows it.
    void ApplyAlwaysOnTop(bool onTop) override;
    /// The screen overlay's opacity.
    float OverlayOpacity() const override;
    /// Sets the screen overlay's opacity.
    void SetOverlayOpacity(float opacity) override;
    /// Sets the whole main window's opacity through its opacity effect.
    void SetOpacity(float opacity) override;

private:
    Model& model;
    MyMainWindow& window;
    Ui::MainWindow& form;
    QScreenOverlay& overlay;
    QGraphicsOpacityEffect& opacityEffect;
    QSystemTrayIcon& trayIcon;
};
