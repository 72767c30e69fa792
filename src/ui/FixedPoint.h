// Fixed-point arithmetic of the cover flow: 10 fraction bits, a table sine, and colour mixing.
#pragma once

#include <QRgb>
#include <QtGlobal>

namespace FixedPoint {

/// 1.0 in fixed point.
constexpr int One = 1024;

/// Product of two fixed-point numbers (64-bit intermediate, result truncated to 32 bits).
inline int fixedMul(int a, int b)
{
    return int((qint64(a) * b) >> 10);
}

/// Quotient n / d of two fixed-point numbers (64-bit intermediate); d must not be 0.
inline int fixedDiv(int n, int d)
{
    return int((qint64(n) * (qint64(1) << 20) / d) >> 10);
}

/// Product of two ints that wraps at 32 bits like the hardware does, without undefined behaviour.
inline int wrapMul(int a, int b)
{
    return int(quint32(a) * quint32(b));
}

/// Sine of an angle in 1/1024 turns, interpolated from a 65-entry table; never exactly 0.
int fixedSin(int angle);

/// Cosine of an angle in 1/1024 turns: fixedSin(angle + 256).
inline int fixedCos(int angle)
{
    return fixedSin(angle + 256);
}

/// Mixes colour c over background bg with weight 0..256 per channel; the result is opaque.
inline QRgb mixColor(QRgb c, QRgb bg, int weight)
{
    const int rest = 256 - weight;
    const int r = (qRed(c) * weight) / 256 + (qRed(bg) * rest) / 256;
    const int g = (qGreen(c) * weight) / 256 + (qGreen(bg) * rest) / 256;
    const int b = (qBlue(c) * weight) / 256 + (qBlue(bg) * rest) / 256;
    return qRgb(r, g, b);
}

} // namespace FixedPoint
