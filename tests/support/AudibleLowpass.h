// What a listener hears of a render: four poles of Butterworth low-pass at
// 16 kHz, in double precision, so that levels compared across sample rates
// leave out what lies above hearing (more of it at the higher rates).
#pragma once

#include <cmath>

class AudibleLowpass {
public:
    explicit AudibleLowpass(double rate)
    {
        const double w = 2.0 * M_PI * 16000.0 / rate, cw = std::cos(w), al = std::sin(w) / std::sqrt(2.0);
        const double a0 = 1.0 + al;
        b0 = (1.0 - cw) / 2.0 / a0;
        b1 = (1.0 - cw) / a0;
        a1 = -2.0 * cw / a0;
        a2 = (1.0 - al) / a0;
    }

    double process(double x)
    {
        for (auto& q : z) {
            const double y = b0 * x + b1 * q[0] + b0 * q[1] - a1 * q[2] - a2 * q[3];
            q[1] = q[0], q[0] = x, q[3] = q[2], q[2] = y;
            x = y;
        }
        return x;
    }

private:
    double b0, b1, a1, a2;
    double z[2][4] = {}; // two sections: x1, x2, y1, y2
};
