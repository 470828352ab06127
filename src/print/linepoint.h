#pragma once

// A point of PrinterSurface::drawLine: absolute, or relative (the first point to the current
// position, the second point to the first point).
struct LinePoint {
    double x = 0;
    double y = 0;
    bool relative = false;

    static constexpr LinePoint at(double x, double y) { return { x, y, false }; }
    static constexpr LinePoint step(double dx, double dy) { return { dx, dy, true }; }
};
