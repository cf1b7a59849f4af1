/*
 * Rescales pixel lengths and rectangles between monitor scales with integer arithmetic only.
 */
#include "core/dpi_scale.h"

int ScaleByDpi(int value, int newDpi, int oldDpi)
{
    if (newDpi <= 0 || oldDpi <= 0 || newDpi == oldDpi) {
        return value;
    }
    // Multiplied in 64 bits, as the product may exceed an int.
    const long long product = static_cast<long long>(value) * newDpi;
    const long long half = oldDpi / 2;
    // Division truncates toward zero, so negatives are rounded by magnitude: from 96 to 144, 1
    // gives 2 and -1 gives -2.
    const long long scaled = product >= 0 ? (product + half) / oldDpi : -((-product + half) / oldDpi);
    return static_cast<int>(scaled);
}

RECT ScaleRectByDpi(const RECT& rect, int newDpi, int oldDpi)
{
    RECT out = {ScaleByDpi(rect.left, newDpi, oldDpi), ScaleByDpi(rect.top, newDpi, oldDpi),
                ScaleByDpi(rect.right, newDpi, oldDpi), ScaleByDpi(rect.bottom, newDpi, oldDpi)};
    return out;
}
