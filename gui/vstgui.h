// Tessarine's widget kit: frames, views, controls, bitmaps and drawing,
// with the class and method names of the editor toolkit the editor code is
// written against. Portable classes live in gui/, the cairo drawing and X11
// window backend in gui/linux/.
//
// Rules the editor relies on:
// - Values: mouse buttons left 2 (kLButton), right 8 (kRButton), control
//   32 (kControl), apple 128 (kApple, the Super key on Linux), shift 16,
//   alt 64. A button state holds exactly the pressed buttons and these
//   modifiers (lock keys and double clicks never appear), so states may be
//   compared with == (34 is left with control). Mouse results: handled 1,
//   not handled 2, handled without further events 3. Styles: check 1024,
//   no-draw 4096. Menu entry flags: disabled title 3, separator 8. Text
//   alignment: left 0, centre 1, right 2. Bold face 1. Linear knob mode 2
//   (the default until the host sets another).
// - Reference counting: a new object holds one reference. addView takes it
//   over; removeView(view, false) detaches without releasing; deleting (or
//   forgetting) a frame releases every child. A submenu added to a menu and
//   a font or bitmap set on a view take references of their own. The frame
//   holds a reference to a view while one of its handlers runs, so a view
//   may remove and release itself in its own click handler.
// - Dirty state: a control is dirty when its value differs from the value
//   it showed when last drawn, or when set dirty. setDirty and setValue may
//   be called from the audio thread (both are atomic); nothing else of a
//   view may be touched off the user-interface thread. A view marked dirty
//   while it is being drawn is drawn again in the next idle.
// - Dispatch and drawing: see CFrame.h. Pixel conventions: see
//   CDrawContext.h.
// - Menus (COptionMenu.h): takeFocus pops the menu up modally and tells the
//   listener last, touching no entry afterwards; getLastResult is -1 when
//   the menu was dismissed.
// - Text fields (CTextEdit.h): Return ends editing and leaves a "left with
//   Return" state that the owner reads and clears; a click elsewhere ends
//   editing without it; the listener is told whenever editing ends.
// - AEffGUIEditor passes beginEdit and endEdit to the host only for the
//   parameter ids 0 to 177.
// - Headless: a frame opened with no parent window or with kHeadlessWindow
//   draws into its picture only; tests send it mouse and key events and
//   read pixels back with CFrame::getPixel.
#pragma once

#include "AEffGUIEditor.h"
#include "CBaseObject.h"
#include "CBitmap.h"
#include "CButtons.h"
#include "CColor.h"
#include "CControl.h"
#include "CDrawContext.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "CGeometry.h"
#include "CKnob.h"
#include "COptionMenu.h"
#include "CParamDisplay.h"
#include "CSlider.h"
#include "CSplashScreen.h"
#include "CSwitches.h"
#include "CTextEdit.h"
#include "CView.h"
#include "CVuMeter.h"
#include "KeyCodes.h"
