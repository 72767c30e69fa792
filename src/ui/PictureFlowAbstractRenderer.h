// Interface of the cover flow's renderers: set up a frame for the widget and paint it.
#pragma once

class PictureFlowScene;
class QWidget;

/// A renderer draws a PictureFlowScene onto its widget.
class PictureFlowAbstractRenderer
{
public:
    virtual ~PictureFlowAbstractRenderer() = default;

    /// Prepares the frame for the widget's current size and asks for a fresh render.
    virtual void setupFrame() = 0;
    /// Paints the frame on the widget (from inside its paint event), rendering it first when
    /// needsRender is set.
    virtual void paintFrame() = 0;

    PictureFlowScene* scene = nullptr;
    bool needsRender = false;
    QWidget* widget = nullptr;
};
