// Integer coordinates, points and rectangles. A rectangle covers the pixels
// [left, right) x [top, bottom): a point is inside when left <= h < right
// and top <= v < bottom.
#pragma once

// Plain value types for pixel positions and areas, passed around by copy. The mutating methods
// change the object in place and return it, so calls can be chained, and a caller that still needs
// the old value must copy it first. Nothing here reorders crossed edges: a rectangle may have a
// negative width, and isEmpty is the test for that. Since right and bottom are exclusive, width is
// a plain difference and two rectangles that only share an edge do not overlap.
typedef long CCoord;

struct CPoint {
    CPoint(CCoord h = 0, CCoord v = 0) : h(h), v(v) {}
    CPoint& operator()(CCoord nh, CCoord nv)
    {
        h = nh;
        v = nv;
        return *this;
    }
    bool operator==(const CPoint& o) const { return h == o.h && v == o.v; }
    bool operator!=(const CPoint& o) const { return !(*this == o); }
    CPoint& offset(CCoord dh, CCoord dv)
    {
        h += dh;
        v += dv;
        return *this;
    }
    bool isInside(const struct CRect& r) const;

    // Both names share one storage, so writing x also changes h; a constructor or comparison needs
    // to handle just one of them.
    union {
        CCoord h;
        CCoord x;
    };
    union {
        CCoord v;
        CCoord y;
    };
};

struct CRect {
    CRect(CCoord left = 0, CCoord top = 0, CCoord right = 0, CCoord bottom = 0)
        : left(left), top(top), right(right), bottom(bottom)
    {
    }
    // The second point is an extent, not the opposite corner: origin (10, 20) with size (30, 40)
    // gives right 40 and bottom 60.
    CRect(const CPoint& origin, const CPoint& size)
        : left(origin.h), top(origin.v), right(origin.h + size.h), bottom(origin.v + size.v)
    {
    }
    CRect& operator()(CCoord l, CCoord t, CCoord r, CCoord b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
        return *this;
    }
    bool operator==(const CRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const CRect& o) const { return !(*this == o); }

    CCoord width() const { return right - left; }
    CCoord height() const { return bottom - top; }
    CCoord getWidth() const { return width(); }
    CCoord getHeight() const { return height(); }
    CRect& setWidth(CCoord w)
    {
        right = left + w;
        return *this;
    }
    CRect& setHeight(CCoord h)
    {
        bottom = top + h;
        return *this;
    }
    CPoint getTopLeft() const { return CPoint(left, top); }
    bool isEmpty() const { return right <= left || bottom <= top; }

    CRect& offset(CCoord dh, CCoord dv)
    {
        left += dh;
        right += dh;
        top += dv;
        bottom += dv;
        return *this;
    }
    // Shifts opposite edges by the same distance, so the size is kept: (10, 10, 30, 20) moved to
    // (0, 0) becomes (0, 0, 20, 10).
    CRect& moveTo(CCoord l, CCoord t) { return offset(l - left, t - top); }
    // Takes dh from both sides, so the width shrinks by twice dh; negative amounts grow the
    // rectangle, and more than half the width makes the edges cross.
    CRect& inset(CCoord dh, CCoord dv)
    {
        left += dh;
        right -= dh;
        top += dv;
        bottom -= dv;
        return *this;
    }
    bool pointInside(const CPoint& p) const { return p.h >= left && p.h < right && p.v >= top && p.v < bottom; }
    bool rectOverlap(const CRect& r) const
    {
        // The emptiness tests are needed because a zero-width rectangle can pass the four
        // comparisons: (5, 0, 5, 10) lies between the edges of (0, 0, 10, 10) yet covers no pixel.
        return !isEmpty() && !r.isEmpty() && r.left < right && r.right > left && r.top < bottom && r.bottom > top;
    }
    // Intersection with r; an empty result when they do not meet.
    CRect& bound(const CRect& r)
    {
        if (left < r.left)
            left = r.left;
        if (top < r.top)
            top = r.top;
        if (right > r.right)
            right = r.right;
        if (bottom > r.bottom)
            bottom = r.bottom;
        // Disjoint input leaves crossed edges here: (0, 0, 10, 10) bound by (20, 0, 30, 10) has
        // left 20 and right 10. Pulling right up to 20 gives width 0 instead of -10.
        if (right < left)
            right = left;
        if (bottom < top)
            bottom = top;
        return *this;
    }
    // Smallest rectangle holding both; an empty rectangle adds nothing.
    CRect& unite(const CRect& r)
    {
        if (r.isEmpty())
            return *this;
        // Lets a union start from a default rectangle without stretching it to the origin.
        if (isEmpty())
            return *this = r;
        if (r.left < left)
            left = r.left;
        if (r.top < top)
            top = r.top;
        if (r.right > right)
            right = r.right;
        if (r.bottom > bottom)
            bottom = r.bottom;
        return *this;
    }

    union {
        CCoord left;
        CCoord x;
    };
    union {
        CCoord top;
        CCoord y;
    };
    union {
        CCoord right;
        CCoord x2;
    };
    union {
        CCoord bottom;
        CCoord y2;
    };
};

// Defined down here because it needs the complete CRect; inline lets several sources include the
// header.
inline bool CPoint::isInside(const CRect& r) const { return r.pointInside(*this); }
