// The main window: message dispatch, edge snapping, docking, close confirmation and transparency.
#include "ui/MyMainWindow.h"

#include "desktop/DragReportKind.h"
#include "desktop/WidgetUnits.h"
#include "desktop/WindowSystem.h"
#include "snapshots/Model.h"
#include "ui/ButtonNames.h"

#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMoveEvent>
#include <QWindow>

#include <cstdlib>

namespace {
// A window edge closer than this to a work-area edge sticks to it.
constexpr int kSnapDistance = 50;
} // namespace

MyMainWindow::MyMainWindow() : QMainWindow(nullptr, Qt::WindowFlags())
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The helper sets its own flags; the stay-on-top hint comes back with the configuration.
    framelessHelper.attachTo(this);
}

MyMainWindow::~MyMainWindow()
{
    // Given its flags back, the window would be mapped again and its move would reach the screen
    // code, whose window system may be gone by now.
    framelessHelper.release(this);
}

// ---- Platform messages --------------------------------------------------------------------------

void MyMainWindow::OnHotkeyMessage(quint32 id, quint32 modifiers)
{
    if (id == quint32(kVkEscape)) {
        emit EscPressed();
        return;
    }
    if (quint32(Model::Instance().GetHotKeyConfiguration().GetModifiers()) & modifiers)
        emit HotkeyPressed(id);
}

void MyMainWindow::OnHookReport(int kind, const ResizingInfo& info)
{
    if (kind < DragResizeStep || kind > DragMoveStep)
        return;
    emit ManualArrangementSwitchOn(Model::CtrlAltHeld());
    switch (DragReportKind(kind)) {
    case DragResizeStep:
        emit ResizingHook(info);
        break;
    case DragBegins:
        emit EnterResizingHook(info.hwnd);
        break;
    case DragEnds:
        emit ExitResizingHook(info.hwnd);
        break;
    case DragMoveStep:
        emit MovingHook(info.hwnd);
        break;
    }
}

// ---- Edges --------------------------------------------------------------------------------------

QPoint MyMainWindow::SnappedPosition(QPoint p, int width, const QRect& r)
{
    QPoint q = p;
    if (std::abs(p.y() - r.top()) < kSnapDistance || p.y() < r.top() || p.y() > r.bottom())
        q.setY(r.top());
    if (std::abs(p.x() - r.left()) < kSnapDistance)
        q.setX(r.left());
    else if (std::abs((r.right() - p.x()) - width) < kSnapDistance)
        q.setX(r.right() - width);
    return q;
}

int MyMainWindow::DockedEdgeAt(QPoint p, int width, const QRect& r)
{
    if (p.y() == r.top())
        return EdgeTop;
    if (p.x() == r.left())
        return EdgeLeft;
    if (p.x() == r.right() - width)
        return EdgeRight;
    return EdgeNone;
}

// The window's position and size are widget units; so is every work area it is compared with.
int MyMainWindow::DockedEdge() const
{
    return DockedEdgeAt(pos(), width(), WidgetUnits::AvailableRectAt(pos()));
}

void MyMainWindow::KeepDockedEdge(Shape shape)
{
    const QRect r = WidgetUnits::AvailableRectAt(pos());
    if (shape == ShapeTabRight)
        move(r.right() - width(), y());
    else if (shape == ShapeTabBottom)
        move(x(), r.bottom() - height());
}

// ---- Events -------------------------------------------------------------------------------------

bool MyMainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::Show) {
        // The native window is made anew when the window flags change; a filter is installed
        // once per object.
        if (QWindow* native = windowHandle())
            native->installEventFilter(this);
        ButtonNames::Follow(this);
        ShowSharpPictures();
    } else if (event->type() == QEvent::ScreenChangeInternal) {
        ShowSharpPictures();
    }
    return QMainWindow::event(event);
}

void MyMainWindow::ShowSharpPictures()
{
    // A label's pixmap is read from its one file, which a denser screen would blow up; an icon
    // made from the same file name finds the "@2x" file beside it.
    const qreal ratio = devicePixelRatioF();
    for (QLabel* label : findChildren<QLabel*>()) {
        const QString file = label->property("picture").toString();
        if (file.isEmpty() || label->pixmap().isNull())
            continue;
        const QPixmap shown = label->pixmap();
        if (shown.devicePixelRatio() == ratio)
            continue;
        label->setPixmap(QIcon(file).pixmap(shown.deviceIndependentSize().toSize(), ratio));
    }
}

void MyMainWindow::enterEvent(QEnterEvent* event)
{
    emit MouseEnters(event);
    event->accept();
}

void MyMainWindow::leaveEvent(QEvent* event)
{
    emit MouseLeaves(event);
    event->accept();
}

void MyMainWindow::moveEvent(QMoveEvent* event)
{
    const QPoint p = event->pos();
    const QPoint q = SnappedPosition(p, width(), WidgetUnits::AvailableRectAt(p));
    if (q != pos())
        move(q);
    event->accept();
}

bool MyMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || watched != windowHandle())
        return QMainWindow::eventFilter(watched, event);
    const Shape shape = Model::Instance().GetShape();
    const bool folded = shape == ShapeTabTop || shape == ShapeTabBottom || shape == ShapeTabLeft || shape == ShapeTabRight;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (folded && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        emit UnfoldRequested();
        return true;
    }
    return false;
}

void MyMainWindow::closeEvent(QCloseEvent* event)
{
    QMessageBox box(QMessageBox::Question, tr("Application exit"), tr("Are you sure you want to exit?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    // Escape, or closing the box, answers Yes.
    box.setEscapeButton(QMessageBox::Yes);
    if (box.exec() == QMessageBox::Yes) {
        emit ApplicationClosing();
        event->accept();
    } else {
        event->ignore();
    }
}

void MyMainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange)
        ApplyOpacity();
    QMainWindow::changeEvent(event);
}

void MyMainWindow::ApplyOpacity()
{
    Model& model = Model::Instance();
    const bool composited = WindowSystem::HasCurrent() && WindowSystem::Current().HasCompositor();
    if (ModelHost* host = model.GetApplication())
        host->SetOpacity(isActiveWindow() || !composited ? 1.0f : model.TransparencyNotActive());
}
