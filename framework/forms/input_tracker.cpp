/*
 * Maps one window's mouse and key messages to form events handed to the sink, keeping hovering_
 * between calls so that MouseEnter fires once each time the mouse comes in.
 */
#include "framework/forms/input_tracker.h"

#include <windowsx.h>

namespace corvala::forms {

bool InputTracker::Translate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                             const Sink& sink) {
  EventArgs args;
  auto mouse = [&] {
    args.x = GET_X_LPARAM(lParam);
    args.y = GET_Y_LPARAM(lParam);
    args.keys = static_cast<unsigned>(GET_KEYSTATE_WPARAM(wParam));
  };
  switch (msg) {
    case WM_MOUSEMOVE:
      mouse();
      // The first move after entering asks TrackMouseEvent for one WM_MOUSELEAVE; that leave
      // clears hovering_, so the next move asks again.
      if (!hovering_) {
        hovering_ = true;
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&track);
        sink(Event::MouseEnter, args);
      }
      sink(Event::MouseMove, args);
      return true;
    case WM_MOUSELEAVE:
      hovering_ = false;
      sink(Event::MouseLeave, args);
      return true;
    case WM_LBUTTONDOWN:
      mouse();
      sink(Event::LeftButtonDown, args);
      return true;
    case WM_LBUTTONUP:
      mouse();
      sink(Event::LeftButtonUp, args);
      return true;
    case WM_RBUTTONUP:
      mouse();
      sink(Event::RightButtonUp, args);
      return true;
    case WM_MOUSEWHEEL: {
      // Wheel messages carry screen coordinates; they are turned into client ones to match the
      // other mouse events.
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(hwnd, &pt);
      args.x = pt.x;
      args.y = pt.y;
      args.keys = GET_KEYSTATE_WPARAM(wParam);
      args.wheelDelta = GET_WHEEL_DELTA_WPARAM(wParam);
      sink(Event::Wheel, args);
      return true;
    }
    case WM_KEYDOWN:
      args.key = static_cast<unsigned>(wParam);
      sink(Event::KeyDown, args);
      return true;
    // Not an input message: nothing goes to the sink.
    default:
      return false;
  }
}

}  // namespace corvala::forms
