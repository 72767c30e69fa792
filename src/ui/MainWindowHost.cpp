// The main window's shapes and opacities.
#include "ui/MainWindowHost.h"

#include "arrange/QScreenOverlay.h"
#include "snapshots/Model.h"
#include "ui/MyMainWindow.h"
#include "ui_MainWindow.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QSystemTrayIcon>

// Only references are kept; the caller's widgets and model must outlive this object.
MainWindowHost::MainWindowHost(Model& model, MyMainWindow& window, Ui::MainWindow& form, QScreenOverlay& overlay,
                               QGraphicsOpacityEffect& opacityEffect, QSystemTrayIcon& trayIcon)
    : model(model), window(window), form(form), overlay(overlay), opacityEffect(opacityEffect), trayIcon(trayIcon)
{
}

WindowHandle MainWindowHost::MainWindowHandle() const
{
    // winId creates the native window if there is none yet.
    return WindowHandle(window.winId());
}

void MainWindowHost::ApplyShape(Shape shape, Shape leaving)
{
    // Coming out of invisibility, the windows are put back first. If the new shape is the one in
    // force before, nothing more happens; otherwise the change counts as leaving that earlier
    // shape.
    if (leaving == ShapeInvisible) {
        aside.Restore();
        if (shape == shapeAside)
            return;
        leaving = shapeAside;
    }
    switch (shape) {
    case ShapeFull:
        window.show();
        window.setWindowOpacity(1.0);
        window.setMinimumSize(400, 100);
        // This lifts the fixed maximum that a tab shape set.
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // The full size comes from the model, where the tab shapes record it.
        window.resize(model.GetFullSize());
        form.frameTabs->hide();
        form.frame->show();
        form.frameLow->show();
        form.frameButtonBar->show();
        form.pictureflowSnapshots->show();
        trayIcon.hide();
        // Passing the shape that was left keeps a window that grows out of a right or bottom tab
        // flush with that edge.
        window.KeepDockedEdge(leaving);
        break;
    case ShapeTabTop:
    case ShapeTabBottom:
    case ShapeTabLeft:
    case ShapeTabRight: {
        window.show();
        window.setWindowOpacity(1.0);
        // This records the window's current size as the full size before shrinking to the tab.
        model.SetFullSize(window.size());
        const bool horizontal = shape == ShapeTabTop || shape == ShapeTabBottom;
        const QSize size = horizontal ? model.GetHorizontalTabSize() : model.GetVerticalTabSize();
        // Fixed at the tab's size: a request from outside (another program restoring a snapshot
        // that recorded the full window) cannot blow the tab up into an empty box.
        window.setMinimumSize(size);
        window.setMaximumSize(size);
        window.resize(size);
        form.frameTabs->show();
        form.frame->hide();
        form.frameLow->hide();
        form.labelTabUp->setVisible(shape == ShapeTabTop);
        form.labelTabDown->setVisible(shape == ShapeTabBottom);
        form.labelTabLeft->setVisible(shape == ShapeTabLeft);
        form.labelTabRight->setVisible(shape == ShapeTabRight);
        // Docked at the right or bottom, the shrunk tab is moved back flush with that edge.
        window.KeepDockedEdge(shape);
        trayIcon.hide();
        break;
    }
    case ShapeCompact:
        window.show();
        window.setWindowOpacity(1.0);
        // The compact size is the minimum, so the window can grow but not shrink below it.
        window.setMinimumSize(model.GetCompactSize());
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window.resize(model.GetCompactSize());
        form.frameTabs->hide();
        form.frame->hide();
        form.frameLow->show();
        form.frameButtonBar->hide();
        form.pictureflowSnapshots->hide();
        trayIcon.hide();
        break;
    case ShapeInvisible:
        // Opacity alone would do nothing without a compositor, and a compositor applies it only a
        // moment later: the windows leave the screen instead.
        shapeAside = leaving;
        aside.Withdraw();
        break;
    case ShapeTray:
        window.hide();
        trayIcon.show();
        // The balloon message stays for 4000 milliseconds.
        trayIcon.showMessage(QCoreApplication::translate("MainWindowHost", "Brivane has been minimized to system tray!"),
                             QCoreApplication::translate("MainWindowHost",
                                                         "To quit Brivane please click on its icon and select \"Quit\""),
                             QSystemTrayIcon::Information, 4000);
        break;
    default:
        break;
    }
}

void MainWindowHost::ApplyAlwaysOnTop(bool onTop)
{
    window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing a window flag hides the window, so it is shown again.
    window.show();
}

float MainWindowHost::OverlayOpacity() const
{
    return overlay.Opacity();
}

void MainWindowHost::SetOverlayOpacity(float opacity)
{
    overlay.SetOpacity(opacity);
}

void MainWindowHost::SetOpacity(float opacity)
{
    // The effect makes the widgets' painting translucent, separately from the window opacity that
    // the shapes set.
    opacityEffect.setOpacity(opacity);
}
