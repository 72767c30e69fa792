// A stand-in for the running application's main window, for tests of the Model: it records what
// the Model asks of the window and holds the values the configuration sets.
#pragma once

#include "snapshots/ModelHost.h"

#include <QPair>
#include <QVector>

#include <functional>

class RecordingModelHost : public ModelHost
{
public:
    RecordingModelHost() = default;
    explicit RecordingModelHost(WindowHandle mainWindow) : handle(mainWindow) {}

    WindowHandle MainWindowHandle() const override { return handle; }
    void ApplyShape(Shape shape, Shape leaving) override
    {
        applied.append(qMakePair(shape, leaving));
        if (onApply)
            onApply(shape);
    }
    void ApplyAlwaysOnTop(bool onTop) override { onTopCalls.append(onTop); }
    float OverlayOpacity() const override { return overlay; }
    void SetOverlayOpacity(float value) override
    {
        overlay = value;
        ++overlaySets;
    }
    void SetOpacity(float value) override { opacities.append(value); }

    WindowHandle handle = 0;
    QVector<QPair<Shape, Shape>> applied; // (shape, leaving) per ApplyShape
    std::function<void(Shape)> onApply;   // runs inside ApplyShape, after recording it
    QVector<bool> onTopCalls;
    float overlay = kInitialOverlayOpacity;
    int overlaySets = 0;
    QVector<float> opacities;
};
