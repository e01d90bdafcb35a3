// A picture of the 3-D scene drawn without a window: the report's isometric and top views.
//
// The frame is drawn by the same TSceneRenderer as the document's view, into a framebuffer
// object of a context of its own. That context comes from the platform when it offers
// OpenGL (a desktop session), else from EGL without any surface (Mesa's surfaceless
// platform), so a program with no X server and the offscreen platform still gets its
// pictures. The call makes and releases its context; the caller's current context, if any,
// is current again afterwards.
#pragma once

#include <QImage>
#include <QString>

#include "model/model.h"
#include "view/scene_renderer.h"

namespace tessarin::view {

struct TScenePicture {
    QImage Image;    // ARGB32, frame.Width x frame.Height; null when nothing could draw
    QString Reason;  // why there is no picture (no OpenGL of any kind, no framebuffer)
};

// Draws `model` as `frame` sees it. The frame's size is the picture's size in pixels.
TScenePicture RenderScenePicture(const model::TModel& model, const TSceneFrame& frame);

// The frame that shows the whole model fitted in a picture of `width` x `height` from one
// of the standard views (as the view's buttons set them).
enum class TStandardView { Isometric, Top, Front, Left };
TSceneFrame StandardViewFrame(const model::TModel& model, TStandardView view, int width,
                              int height);

}  // namespace tessarin::view
