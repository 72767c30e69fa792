// Software renderer of the cover flow: perspective slides with reflections, in fixed point.
#include "ui/PictureFlowSoftwareRenderer.h"

#include "ui/FixedPoint.h"
#include "ui/PictureFlowScene.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QWidget>

#include <cstdlib>

using namespace FixedPoint;

namespace {

QSize DeviceSize(const QWidget& widget, qreal ratio)
{
    return QSize(qRound(widget.width() * ratio), qRound(widget.height() * ratio));
}

/// One blur pass along a line of pixels, `stride` pixels apart: each colour byte becomes a
/// running average that halves the distance to every new byte.
void blurLine(QRgb* p, int count, qptrdiff stride)
{
    // With no pixels there is nothing to do. Otherwise the first pixel stays as it is and seeds
    // the average.
    if (count <= 0)
        return;
    // The sums carry four fraction bits (×16), so halving loses less. Example: a red of 100 starts
    // the sum at 1600; a following 0 gives 1600 + (0 − 1600) / 2 = 800, which is written back as
    // 50.
    int ar = qRed(*p) * 16, ag = qGreen(*p) * 16, ab = qBlue(*p) * 16;
    for (int i = 1; i < count; ++i) {
        p += stride;
        const QRgb v = *p;
        ar += (qRed(v) * 16 - ar) >> 1;
        ag += (qGreen(v) * 16 - ag) >> 1;
        ab += (qBlue(v) * 16 - ab) >> 1;
        *p = (v & 0xff000000u) | (uint(ar >> 4) << 16) | (uint(ag >> 4) << 8) | uint(ab >> 4);
    }
}

/// Two runs of four passes (down, right, up, left) over a rectangle of an RGB32 image.
void blurRect(QImage& image, QRect rect)
{
    // Clipping to the image keeps every pointer formed below inside the pixel data.
    rect &= image.rect();
    if (rect.isEmpty())
        return;
    // The row pitch is counted in pixels, so adding it moves one row down and subtracting it moves
    // one row up.
    const qptrdiff line = image.bytesPerLine() / qptrdiff(sizeof(QRgb));
    QRgb* bits = reinterpret_cast<QRgb*>(image.bits());
    auto at = [&](int x, int y) { return bits + y * line + x; };
    // Each pass drags colours in the direction it runs. Opposite passes pull back, and a second
    // run softens further.
    for (int run = 0; run < 2; ++run) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            blurLine(at(x, rect.top()), rect.height(), line);
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            blurLine(at(rect.left(), y), rect.width(), 1);
        // This pass starts at the bottom row and walks upwards with a negative stride; the fourth
        // pass likewise runs right to left.
        for (int x = rect.left(); x <= rect.right(); ++x)
            blurLine(at(x, rect.bottom()), rect.height(), -line);
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            blurLine(at(rect.right(), y), rect.width(), -1);
    }
}

/// Copies the w × h slide into the surface transposed, below a top margin of o columns.
void copyTransposed(const QImage& scaled, QImage& surface, int w, int h, int o)
{
    // Row x of the surface receives slide column x, starting at column o. The surface needs at
    // least w rows and o + h columns.
    for (int y = 0; y < h; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(scaled.constScanLine(y));
        for (int x = 0; x < w; ++x)
            reinterpret_cast<QRgb*>(surface.scanLine(x))[o + y] = src[x];
    }
}

} // namespace

PictureFlowSoftwareRenderer::PictureFlowSoftwareRenderer() = default;
PictureFlowSoftwareRenderer::~PictureFlowSoftwareRenderer() = default;

QImage PictureFlowSoftwareRenderer::makeSlideSurface(const QImage& image, int w, int h, QRgb bg)
{
    // A non-positive slide size yields a null image.
    if (w <= 0 || h <= 0)
        return QImage();
    // The image is stretched to exactly w × h and converted to RGB32, so its pixels can be read
    // directly as QRgb.
    const QImage scaled = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    // The margin is a third of the height and the reflection fills the rest. Example h = 300:
    // margin columns 0–99, slide 100–399, reflection 400–599, which exactly fills the 2h = 600
    // columns.
    const int o = h / 3;
    const int length = h - o;
    QImage surface(2 * h, w, QImage::Format_RGB32);
    surface.fill(bg);
    copyTransposed(scaled, surface, w, h, o);

    // Reflection: starts at half strength under the slide and fades into the background.
    for (int x = 0; x < w; ++x) {
        QRgb* row = reinterpret_cast<QRgb*>(surface.scanLine(x));
        for (int y = 0; y < length; ++y) {
            // The reflection reads the slide bottom up: y = 0 takes the last slide row.
            const QRgb pixel = reinterpret_cast<const QRgb*>(scaled.constScanLine(h - 1 - y))[x];
            // The weight falls linearly from 128 to 0. Example length = 200: y = 0 gives 128, y =
            // 100 gives 64, y = 199 gives 0.
            row[h + o + y] = mixColor(pixel, bg, (128 * (length - y)) / length);
        }
    }

    // Columns h to 2h − 1 on every row are blurred: the whole reflection plus the last o columns
    // of the slide.
    blurRect(surface, QRect(h, 0, h, w));
    // The blur also ran over the slide's lower part; only the reflection stays soft.
    copyTransposed(scaled, surface, w, h, o);
    return surface;
}

const QImage* PictureFlowSoftwareRenderer::slideSurface(int index)
{
    // Without a scene, or for an index outside the list, there is no surface.
    if (!scene || index < 0 || index >= scene->images.size())
        return nullptr;
    const PictureFlowScene::SlideImage& slide = scene->images.at(index);
    const int w = scene->slideWidth;
    const int h = scene->slideHeight;

    // A slide without an image drops any stored surface for its index. It shares one placeholder
    // surface, which is built once and kept until setupFrame or a background change resets it.
    if (slide.image.isNull()) {
        surfaceStore.remove(index);
        surfaceSource.remove(index);
        if (!placeholderSurface) {
            QImage picture(w, h, QImage::Format_RGB32);
            QPainter painter(&picture);
            QLinearGradient gradient(w * 4 / 10, 0, w * 6 / 10, h);
            gradient.setColorAt(0, Qt::black);
            gradient.setColorAt(1, Qt::white);
            painter.fillRect(picture.rect(), gradient);
            painter.setPen(QPen(QColor(64, 64, 64), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(2, 2, w - 3, h - 3);
            painter.end();
            placeholderSurface = std::make_unique<QImage>(makeSlideSurface(picture, w, h, cachedBackground));
        }
        return placeholderSurface.get();
    }

    // The store is used only if it was filled from the same serial. A changed serial, or an entry
    // QCache has already evicted, rebuilds the surface.
    const auto source = surfaceSource.constFind(index);
    if (source != surfaceSource.constEnd() && *source == slide.serial) {
        if (const QImage* surface = surfaceStore.object(index))
            return surface;
    }

    // QCache owns the surface at cost 1. With the capacity of 100, at most 100 surfaces stay
    // stored, and a later insert or clear can delete the returned pointer, so callers must not
    // keep it.
    auto* surface = new QImage(makeSlideSurface(slide.image, w, h, cachedBackground));
    ++surfaceCount;
    surfaceStore.insert(index, surface, 1);
    surfaceSource.insert(index, slide.serial);
    return surface;
}

void PictureFlowSoftwareRenderer::setupFrame()
{
    if (!widget)
        return;
    surfaceStore.clear();
    placeholderSurface.reset();

    // The frame has the screen's pixels, not the widget's: scaled up afterwards, the slanted
    // edges of the slides would show steps.
    const QSize deviceSize = DeviceSize(*widget, scene ? scene->pixelRatio : 1.0);
    const int ww = deviceSize.width();
    const int wh = deviceSize.height();
    cachedSize = deviceSize;
    // rayTable is emptied first, so an empty frame leaves no stale slopes behind.
    rayTable.clear();
    if (ww <= 0 || wh <= 0) {
        // Nothing to draw on, and the ray slopes would divide by zero.
        frameBuffer = QImage();
        // needsRender stays set; renderFrame returns early while the frame is null.
        needsRender = true;
        return;
    }
    // These are the half sizes rounded up. Example ww = 801: hw = 401 and the table has 802
    // entries, covering columns 0–800.
    const int hw = (ww + 1) / 2;
    const int hh = (wh + 1) / 2;
    frameBuffer = QImage(ww, wh, QImage::Format_RGB32);
    frameBuffer.setDevicePixelRatio(scene ? scene->pixelRatio : 1.0);
    frameBuffer.fill(cachedBackground);

    rayTable.resize(2 * hw);
    for (int i = 0; i < hw; ++i) {
        // Slope, in 1/1024, of the ray through the middle of the i-th column from the centre,
        // relative to the distance 2·hh. Example hh = 300: i = 0 gives 0 and i = 300 gives 307712
        // / 600 = 512. The left half mirrors this with negative signs.
        const int g = (1024 * i + 512) / (2 * hh);
        rayTable[hw - 1 - i] = -g;
        rayTable[hw + i] = g;
    }
    needsRender = true;
}

void PictureFlowSoftwareRenderer::paintFrame()
{
    if (!widget)
        return;
    // A resize or a change of pixel ratio rebuilds the frame and its table before rendering.
    if (DeviceSize(*widget, scene ? scene->pixelRatio : 1.0) != cachedSize)
        setupFrame();
    if (needsRender)
        renderFrame();
    if (frameBuffer.isNull())
        return;
    QPainter painter(widget);
    // The buffer carries the device pixel ratio, so drawing it at the origin maps its pixels one
    // to one onto the screen.
    painter.drawImage(QPoint(0, 0), frameBuffer);
}

void PictureFlowSoftwareRenderer::renderFrame()
{
    if (!scene)
        return;
    if (scene->backgroundColor != cachedBackground) {
        // Surfaces carry the background in their margins and reflections.
        cachedBackground = scene->backgroundColor;
        surfaceStore.clear();
        placeholderSurface.reset();
    }
    // The background is tracked even while there is no frame to draw on.
    if (frameBuffer.isNull())
        return;
    frameBuffer.fill(scene->backgroundColor);
    renderAllSlides();
    needsRender = false;
}

void PictureFlowSoftwareRenderer::renderAllSlides()
{
    const PictureFlowScene& s = *scene;
    // Both side lists need at least one placement; otherwise the frame stays plain background.
    if (s.leftPlacements.isEmpty() || s.rightPlacements.isEmpty())
        return;
    const int w = frameBuffer.width();
    const PictureFlowSlide& center = s.centerPlacement;
    const PictureFlowSlide& leftFirst = s.leftPlacements.at(0);
    const PictureFlowSlide& rightFirst = s.rightPlacements.at(0);

    enum { Center, Left, Right } front = Center;
    // The slide with the smallest tilt faces the viewer most and is drawn first, over the full
    // width. On a tie the centre wins, then the left slide.
    if (std::abs(leftFirst.tilt) < std::abs(center.tilt))
        front = Left;
    else if (std::abs(rightFirst.tilt) < std::abs(center.tilt))
        front = Right;
    const PictureFlowSlide& frontSlide = front == Left ? leftFirst : front == Right ? rightFirst : center;

    // (−1, −1) asks renderSlideColumns for every column of the frame.
    const QRect frontRect = renderSlideColumns(frontSlide, -1, -1);
    int c1 = frontRect.left();
    int c2 = frontRect.right();

    // Every farther slide only gets the columns that the nearer ones left free; a range that
    // is already used up draws nothing.
    auto drawLeftOf = [&](const PictureFlowSlide& slide) {
        // QRect(0, 0, 0, 0) has right −1 < left 0, so it reads as empty.
        return c1 > 0 ? renderSlideColumns(slide, 0, c1 - 1) : QRect(0, 0, 0, 0);
    };
    auto drawRightOf = [&](const PictureFlowSlide& slide) {
        // w lies past the last column; renderSlideColumns clamps it to w − 1.
        return c2 + 1 < w ? renderSlideColumns(slide, c2 + 1, w) : QRect(0, 0, 0, 0);
    };

    // With the right slide in front, the centre sits to its left and must be drawn before the left
    // list.
    if (front == Right) {
        const QRect r = drawLeftOf(center);
        if (r.right() >= r.left())
            c1 = r.left();
    }
    // The first slide that draws no column ends the list, since those beyond it are taken to be
    // covered.
    for (int i = front == Left ? 1 : 0; i < s.leftPlacements.size(); ++i) {
        const QRect r = drawLeftOf(s.leftPlacements.at(i));
        if (r.right() < r.left())
            break;
        c1 = r.left();
    }
    if (front == Left) {
        const QRect r = drawRightOf(center);
        if (r.right() >= r.left())
            c2 = r.right();
    }
    for (int i = front == Right ? 1 : 0; i < s.rightPlacements.size(); ++i) {
        const QRect r = drawRightOf(s.rightPlacements.at(i));
        if (r.right() < r.left())
            break;
        c2 = r.right();
    }
}

QRect PictureFlowSoftwareRenderer::renderSlideColumns(const PictureFlowSlide& slide, int col1, int col2)
{
    const int H = frameBuffer.height();
    const int W = frameBuffer.width();
    // Right is −1 below left 0, so callers see an empty range.
    const QRect nothing(QPoint(0, 0), QPoint(-1, H - 1));
    if (slide.opacity == 0)
        return nothing;
    const QImage* surface = slideSurface(slide.imageIndex);
    if (!surface)
        return nothing;
    // The surface is transposed: its rows are slide columns, each sH = 2h pixels long.
    const int sW = surface->height();
    const int sH = surface->width();

    // A negative bound stands for the frame edge. (−1, −1) thus becomes 0 to W − 1.
    if (col1 > col2)
        std::swap(col1, col2);
    if (col1 < 0)
        col1 = 0;
    if (col2 < 0)
        col2 = W - 1;
    col1 = std::min(col1, W - 1);
    col2 = std::min(col2, W - 1);

    // The eye sits one frame height in front of the screen.
    const int D = H;
    const int cosT = fixedCos(slide.tilt);
    const int sinT = fixedSin(slide.tilt);
    const int width = scene->slideWidth;

    // xs and ys give the slide's left edge: its middle minus half its width along the tilt.
    const int xs = slide.posX - wrapMul(width, cosT) / 2;
    const int ys = slide.posY - wrapMul(width, sinT) / 2;
    const int depth = wrapMul(D, 1024) + ys;
    if (depth == 0)
        return nothing;
    // The left edge is projected onto the screen: W/2 + xs·H / depth, shifted down to whole
    // columns. Columns before it are never visited.
    int xi = (wrapMul(W, 1024) / 2 + fixedDiv(wrapMul(xs, H), depth)) >> 10;
    xi = std::max(xi, 0);
    if (xi >= W)
        return nothing;

    QRgb* const bits = reinterpret_cast<QRgb*>(frameBuffer.bits());
    const qptrdiff line = frameBuffer.bytesPerLine() / qptrdiff(sizeof(QRgb));
    // Mixing happens only below full strength.
    const bool blend = slide.opacity != 256;
    const QRgb bg = cachedBackground;

    // If no column is drawn, right stays −1, below left, so the result reads as empty.
    int left = xi;
    int right = -1;
    bool drawn = false;
    for (int x = std::max(xi, col1); x <= col2; ++x) {
        const int ray = rayTable.at(x);
        int hit = 0;
        // Depth where this column's ray meets the slide's line. For a slide facing the viewer,
        // every column lies at the same depth.
        if (sinT != 0) {
            const int k = ray - fixedDiv(cosT, sinT);
            if (k == 0)
                continue; // the ray runs parallel to the slide
            hit = -fixedDiv(wrapMul(ray, D) - slide.posX + wrapMul(slide.posY, cosT) / sinT, k);
        }
        // A hit behind the eye is skipped.
        const int dist = wrapMul(D, 1024) + hit;
        if (dist < 0)
            continue;

        const int along = fixedDiv(fixedMul(dist, ray) - slide.posX, cosT);
        // Position along the slide from its middle, as a surface row. Past the far edge every
        // later column is farther still, so the loop ends; before the near edge it waits.
        const int column = sW / 2 + (along >> 10);
        if (column >= sW)
            break;
        if (column < 0)
            continue;

        right = x;
        if (!drawn) {
            left = x;
            drawn = true;
        }

        // Rows are filled outwards from the two middle rows, one up and one down per step. Example
        // H = 600 and dist = 600·1024: step 1024, one surface pixel per frame row.
        int y1 = H / 2;
        int y2 = y1 + 1;
        const int step = dist / H;
        // p1 and p2 start half a step either side of the row's middle and stay symmetric about it,
        // so p1 reaching 0 bounds p2 too.
        int p1 = (sH / 2) * 1024 - step / 2;
        int p2 = (sH / 2) * 1024 + step / 2;
        const QRgb* src = reinterpret_cast<const QRgb*>(surface->constScanLine(column));
        QRgb* pixel1 = bits + y1 * line + x;
        QRgb* pixel2 = bits + y2 * line + x;
        // The loop stops at the frame's top or bottom, or where the surface row runs out.
        while (y1 >= 0 && y2 < H && p1 >= 0) {
            // p2 reaches one past the row's end exactly when p1 is 0: keep it on the last pixel.
            const QRgb c1 = src[p1 >> 10];
            const QRgb c2 = src[std::min(p2 >> 10, sH - 1)];
            *pixel1 = blend ? mixColor(c1, bg, slide.opacity) : c1;
            *pixel2 = blend ? mixColor(c2, bg, slide.opacity) : c2;
            p1 -= step;
            p2 += step;
            --y1;
            ++y2;
            pixel1 -= line;
            pixel2 += line;
        }
    }
    // The drawn column range, which the caller uses to narrow the free columns.
    return QRect(QPoint(left, 0), QPoint(right, H - 1));
}
