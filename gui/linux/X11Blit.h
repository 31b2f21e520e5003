// Copies part of a cairo image surface (ARGB32) into an X window.
#pragma once

#include "CGeometry.h"

#include <X11/Xlib.h>

typedef struct _cairo_surface cairo_surface_t;

// Pixels at (rect.left, rect.top) of the image go to the same place in the
// window. On 24- and 32-bit true-colour screens the image's memory is sent
// as it is (XPutImage); elsewhere cairo converts it.
void x11Blit(Display* display, Window window, cairo_surface_t* image, const CRect& rect);
