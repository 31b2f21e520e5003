// Copies part of a cairo image surface (ARGB32 or RGB24) into an X window:
// the pixels at (left, top) of the image go to the same place in the
// window. On 24- and 32-bit true-colour screens the image's memory is sent
// as it is (XPutImage); elsewhere cairo converts it. Shared by the message
// window and the widget kit's frames.
#pragma once

#include <X11/Xlib.h>

typedef struct _cairo_surface cairo_surface_t;

void x11PutPicture(Display* display, Window window, cairo_surface_t* image, int left, int top, int width, int height);
