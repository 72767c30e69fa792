// Fixture: a Model on a fake desktop whose main window has its own handle.
#pragma once

#include "snapshots/Model.h"

#include "support/QtPrinters.h"

#include "support/FakeDesktopTest.h"
#include "support/RecordingModelHost.h"

#include <memory>

class ArrangeModelTest : public FakeDesktopTest
{
protected:
    static constexpr WindowHandle kMainWindow = 0x999;

    /// Builds the Model once the screens are in place.
    void MakeModel()
    {
        model = std::make_unique<Model>();
        model->SetApplication(&host);
    }

    /// The window's outer rectangle as (left, top, width, height).
    QRect FrameOf(WindowHandle window) const
    {
        const FakeWindow* w = desktop.Find(window);
        return w ? QRect(w->rect.left, w->rect.top, w->rect.Width(), w->rect.Height()) : QRect();
    }

    /// The calls that move, show or restack windows.
    QStringList Moves() const
    {
        return desktop.CallsMatching({QStringLiteral("SetWindowPos"), QStringLiteral("ShowWindow"),
                                      QStringLiteral("BringToFront")});
    }

    RecordingModelHost host{kMainWindow};
    std::unique_ptr<Model> model;
};
