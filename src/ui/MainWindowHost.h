// What the Model asks of the main window, carried out on the widgets: the shapes (sizes, the
// frames shown, the tray icon), the stay-on-top hint and the opacities.
#pragma once

#include "snapshots/ModelHost.h"
#include "ui/OwnWindowsAside.h"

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
    /// `ShapeInvisible` takes all the program's windows off the screen until the next shape, which
    /// puts them back as they were (and then applies that shape only if it is another one).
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
    OwnWindowsAside aside;
    Shape shapeAside = ShapeNone; // the shape in force when the windows were taken off the screen
};
