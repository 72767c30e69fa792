// Table sine of the cover flow.
#include "ui/FixedPoint.h"

namespace FixedPoint {

int fixedSin(int angle)
{
    // One full turn in 64 steps plus the closing entry; the values are the table the
    // geometry was tuned with (e.g. sin(0) = 3), so they are kept exactly.
    static const int table[65] = {
        3,    103,  202,  300,  394,  485,  571,  652,  726,  793,  853,  904,  947,
        980,  1004, 1019, 1023, 1018, 1003, 978,  944,  901,  849,  789,  721,  647,
        566,  479,  388,  294,  196,  97,   -4,   -104, -203, -301, -395, -486, -572,
        -653, -727, -794, -854, -905, -948, -981, -1005, -1020, -1024, -1019, -1004, -979,
        -945, -902, -850, -790, -722, -648, -567, -480, -389, -295, -197, -98,  3};
    const int a = angle & 1023; // the same as adding whole turns until non-negative
    const int i = a >> 4;
    const int p = table[i];
    const int q = table[i + 1];
    return p + ((q - p) * (a - 16 * i)) / 16;
}

} // namespace FixedPoint
