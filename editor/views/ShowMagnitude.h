// The output EQ's frequency-response curve, drawn from the ten magnitudes
// the engine works out whenever an output-EQ parameter changes: 90 dB over
// the view's height, 0 dB at its top edge, the background turning red when
// some band lies above 0 dB. A left click is passed on to the editor.
#pragma once

#include "CControl.h"

class AudioEffect;
class CPlectrane;

class ShowMagnitude : public CControl {
public:
    ShowMagnitude(AudioEffect* effect, const CRect& size, long tag, CBitmap* background);
    ~ShowMagnitude() override;
    ShowMagnitude(const ShowMagnitude& other);
    ShowMagnitude& operator=(const ShowMagnitude&) = delete;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;

    // The 19 curve points (the ten magnitudes with their midpoints) and
    // the curve with its two marker lines.
    void doGoertzelCurveSmoothing(CDrawContext* context);

    // Some band of the last drawn curve lies above 0 dB.
    bool isOverZero() const { return overZero; }

    CLASS_METHODS(ShowMagnitude, CControl)

    static constexpr int kCurvePoints = 19;

protected:
    long width, height;
    CPlectrane* effect;
    // Curve heights in pixels above the bottom edge: width + 2 entries,
    // and never fewer than the curve's points, however narrow the view.
    long pointCount;
    float* points;
    bool overZero = false;
};
