/*
 * Runs a small settings window drawn directly with Xlib and Xft, and hands back the edited
 * settings or nothing. RunConfigDialog opens its own display connection and alternates between the
 * dialog's events, the host's events and a short wait until the dialog closes. Events change the
 * hover, the pressed part or the copied settings, and a repaint draws everything anew from that
 * state. Drawing goes to a pixmap first and reaches the window in one copy. Hit testing and
 * painting share one table of boxes, so what is drawn is also what can be clicked.
 */
#include "plugins/vis_velora/config_dialog.h"

#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

#include <array>
#include <cstring>
#include <string_view>

#include "plugins/vis_velora/colour_schemes.h"
#include "plugins/vis_velora/x_window.h"

namespace vis_velora {

namespace {

constexpr int kWidth = 340, kHeight = 318;
constexpr char kTitle[] = "Velora Visualization Settings";
// Longest wait for X input, in milliseconds, before the host's events get another turn.
constexpr int kPollMs = 20;

constexpr uint32_t kBackground = 0x1b1f24, kText = 0xe6e9ed, kHeading = 0x9aa7b4;
constexpr uint32_t kHover = 0x262c33, kRing = 0x5c6773, kAccent = 0x4aa3ff;
constexpr uint32_t kButton = 0x2b323a, kButtonHover = 0x343d47, kButtonBorder = 0x46505b;

// The position is the row: entry i is drawn at, and chosen by, part kView0 + i.
constexpr std::array<std::pair<View, const char*>, 3> kViews = {{
    {View::ScopeAndSpectrum, "Oscilloscope and spectrum"},
    {View::Scope, "Oscilloscope"},
    {View::Spectrum, "Spectrum"},
}};
// Entry i belongs to part kScheme0 + i, so the order here is the order of the rows.
constexpr std::array<Colours, 3> kSchemes = {Colours::Classic, Colours::Ice, Colours::Ember};

// The right and bottom edges are outside. The first row covers y 38 to 65 and the second starts at
// 66, so no point falls in two touching rows.
struct Box {
  int x, y, width, height;
  bool Holds(int X, int Y) const { return X >= x && X < x + width && Y >= y && Y < y + height; }
};

// The clickable parts, in the order of `Part`.
enum Part { kView0, kView1, kView2, kScheme0, kScheme1, kScheme2, kOk, kCancel, kNoPart };
constexpr int kRowHeight = 28;
// Indexed by Part, whose kNoPart doubles as the number of boxes. A new part needs its box at the
// same position here, and kNoPart must stay last.
constexpr std::array<Box, kNoPart> kBoxes = {{
    {12, 38, 316, kRowHeight},
    {12, 38 + kRowHeight, 316, kRowHeight},
    {12, 38 + 2 * kRowHeight, 316, kRowHeight},
    {12, 162, 316, kRowHeight},
    {12, 162 + kRowHeight, 316, kRowHeight},
    {12, 162 + 2 * kRowHeight, 316, kRowHeight},
    {148, 272, 84, 30},
    {244, 272, 84, 30},
}};

// The connection is borrowed: it must stay open until the destructor has run. Ready has to be
// checked before HandleEvents, because painting uses both fonts without testing them.
class Dialog {
 public:
  Dialog(Display* Connection, const Settings& Current, uintptr_t Parent);
  ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  bool Ready() const { return regular_ != nullptr && bold_ != nullptr && draw_ != nullptr; }
  int Fd() const { return XConnectionNumber(display_); }
  // Handles the pending events; true once the dialog is closed.
  bool HandleEvents();
  // Meaningful once HandleEvents has returned true; until then it is false.
  bool Accepted() const { return accepted_; }
  const Settings& Choice() const { return choice_; }

 private:
  unsigned long PixelOf(uint32_t Rgb);
  XftColor* TextColour(uint32_t Rgb);
  void Click(Part Where);
  void Paint();
  void Text(XftFont* Font, uint32_t Colour, int X, int Baseline, std::string_view Line);
  void Radio(const Box& Row, bool Selected, std::string_view Label);
  void Button(Part Which, std::string_view Label, bool Default);

  Display* display_;
  int screen_;
  Visual* visual_;
  Colormap colormap_;
  Window window_ = 0;
  Pixmap buffer_ = 0;
  GC gc_ = nullptr;
  XftDraw* draw_ = nullptr;
  XftFont* regular_ = nullptr;
  XftFont* bold_ = nullptr;
  // Only the first textColourCount_ entries hold allocated colours, and the destructor frees just
  // those. Paint needs two, kText and kHeading.
  std::array<std::pair<uint32_t, XftColor>, 3> textColours_{};
  int textColourCount_ = 0;
  Atom deleteWindow_ = 0;
  Settings choice_;
  // kNoPart means the pointer is over no part, or no press is under way.
  Part hover_ = kNoPart, pressed_ = kNoPart;
  bool closed_ = false, accepted_ = false;
};

Dialog::Dialog(Display* Connection, const Settings& Current, uintptr_t Parent)
    : display_(Connection),
      screen_(XDefaultScreen(Connection)),
      visual_(XDefaultVisual(Connection, screen_)),
      colormap_(XDefaultColormap(Connection, screen_)),
      choice_(Current) {
  // Beside the player's main window where that is up to us, else the middle of the screen.
  Place place = PlaceBeside(display_, screen_, Parent, kWidth, kHeight);
  if (!place.chosen) {
    place.x = (XDisplayWidth(display_, screen_) - kWidth) / 2;
    place.y = (XDisplayHeight(display_, screen_) - kHeight) / 2;
  }
  const int x = place.x, y = place.y;
  XSetWindowAttributes attributes{};
  attributes.background_pixel = PixelOf(kBackground);
  attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | ButtonPressMask |
                          ButtonReleaseMask | PointerMotionMask | LeaveWindowMask;
  window_ = XCreateWindow(display_, XRootWindow(display_, screen_), x, y, kWidth, kHeight, 0,
                          CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask,
                          &attributes);
  deleteWindow_ = NameWindow(display_, window_, kTitle);
  XSizeHints sizeHints{};
  sizeHints.flags = PPosition | PSize | PMinSize | PMaxSize;
  sizeHints.x = x;
  sizeHints.y = y;
  // Equal minimum and maximum sizes ask the window manager for a fixed size, since the boxes and
  // the pixmap do not adapt to another one.
  sizeHints.width = sizeHints.min_width = sizeHints.max_width = kWidth;
  sizeHints.height = sizeHints.min_height = sizeHints.max_height = kHeight;
  XSetWMNormalHints(display_, window_, &sizeHints);
  // Properties of format 32 are passed to Xlib as an array of longs, which is what an Atom is, so
  // its address can be given directly.
  Atom dialogType = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                  32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dialogType), 1);
  // Zero stands for no parent; the dialog is then neither transient nor modal.
  if (Parent != 0) {
    XSetTransientForHint(display_, window_, static_cast<Window>(Parent));
    Atom modal = XInternAtom(display_, "_NET_WM_STATE_MODAL", False);
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_STATE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&modal), 1);
  }

  gc_ = XCreateGC(display_, window_, 0, nullptr);
  // Otherwise every XCopyArea from the pixmap would add a NoExpose event to the queue.
  XSetGraphicsExposures(display_, gc_, False);
  buffer_ = XCreatePixmap(display_, window_, kWidth, kHeight,
                          static_cast<unsigned>(XDefaultDepth(display_, screen_)));
  draw_ = XftDrawCreate(display_, buffer_, visual_, colormap_);
  regular_ = XftFontOpenName(display_, screen_, "Liberation Sans:pixelsize=14");
  bold_ = XftFontOpenName(display_, screen_, "Liberation Sans:bold:pixelsize=13");
  // The window stays unmapped when a font or the draw object is missing, so a dialog that cannot
  // paint is never seen.
  if (Ready()) XMapRaised(display_, window_);
  XFlush(display_);
}

Dialog::~Dialog() {
  // All of this goes through display_, so it must happen before the connection is closed. The draw
  // object goes before the pixmap it draws on.
  for (int i = 0; i < textColourCount_; ++i) {
    XftColorFree(display_, visual_, colormap_, &textColours_[i].second);
  }
  if (bold_ != nullptr) XftFontClose(display_, bold_);
  if (regular_ != nullptr) XftFontClose(display_, regular_);
  if (draw_ != nullptr) XftDrawDestroy(draw_);
  XFreePixmap(display_, buffer_);
  XFreeGC(display_, gc_);
  XDestroyWindow(display_, window_);
}

unsigned long Dialog::PixelOf(uint32_t Rgb) {
  XColor colour{};
  // Multiplying by 257 repeats the byte in both halves of the 16-bit channel: 0xff becomes 0xffff
  // and 0x80 becomes 0x8080.
  colour.red = static_cast<unsigned short>(((Rgb >> 16) & 0xff) * 257);
  colour.green = static_cast<unsigned short>(((Rgb >> 8) & 0xff) * 257);
  colour.blue = static_cast<unsigned short>((Rgb & 0xff) * 257);
  colour.flags = DoRed | DoGreen | DoBlue;
  // A colour the colormap cannot supply is replaced by white, so callers always get a usable
  // pixel.
  return XAllocColor(display_, colormap_, &colour) != 0 ? colour.pixel
                                                        : XWhitePixel(display_, screen_);
}

// Looks the colour up among those already allocated and allocates it on first use. The array never
// moves, so the pointer lasts as long as the dialog. It is null only when allocation fails with no
// earlier colour to fall back on.
XftColor* Dialog::TextColour(uint32_t Rgb) {
  for (int i = 0; i < textColourCount_; ++i) {
    if (textColours_[i].first == Rgb) return &textColours_[i].second;
  }
  // With the array full, the first colour stands in for any further one.
  if (textColourCount_ == static_cast<int>(textColours_.size())) return &textColours_[0].second;
  XRenderColor value{static_cast<unsigned short>(((Rgb >> 16) & 0xff) * 257),
                     static_cast<unsigned short>(((Rgb >> 8) & 0xff) * 257),
                     static_cast<unsigned short>((Rgb & 0xff) * 257), 0xffff};
  auto& [rgb, colour] = textColours_[textColourCount_];
  if (XftColorAllocValue(display_, visual_, colormap_, &value, &colour) == 0) {
    return textColourCount_ > 0 ? &textColours_[0].second : nullptr;
  }
  // The slot is claimed only after the allocation worked; a failed one is neither found by the
  // search nor freed, and the next attempt reuses it.
  rgb = Rgb;
  ++textColourCount_;
  return &colour;
}

bool Dialog::HandleEvents() {
  // Events only mark the need to repaint, so a burst of pointer motion costs one Paint after the
  // queue is empty.
  bool repaint = false;
  while (!closed_ && XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    switch (event.type) {
      case Expose: repaint = true; break;
      case MapNotify:
        // Keyboard input for Escape and Return, also without a window manager.
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        break;
      case MotionNotify: {
        Part over = kNoPart;
        for (int i = 0; i < kNoPart; ++i) {
          if (kBoxes[i].Holds(event.xmotion.x, event.xmotion.y)) over = static_cast<Part>(i);
        }
        // Motion within the same part changes nothing on screen and causes no repaint.
        repaint |= over != hover_;
        hover_ = over;
        break;
      }
      case LeaveNotify:
        repaint |= hover_ != kNoPart;
        hover_ = kNoPart;
        break;
      case ButtonPress:
        if (event.xbutton.button == Button1) {
          // A press outside the boxes leaves kNoPart, so its release does nothing even if it ends
          // on a button.
          pressed_ = kNoPart;
          for (int i = 0; i < kNoPart; ++i) {
            if (kBoxes[i].Holds(event.xbutton.x, event.xbutton.y)) pressed_ = static_cast<Part>(i);
          }
          repaint = true;
        }
        break;
      case ButtonRelease:
        // A click counts where it began and ended on the same part.
        if (event.xbutton.button == Button1 && pressed_ != kNoPart) {
          const Part released = pressed_;
          // Cleared before the repaint, so the button is no longer drawn as held down.
          pressed_ = kNoPart;
          if (kBoxes[released].Holds(event.xbutton.x, event.xbutton.y)) Click(released);
          repaint = true;
        }
        break;
      case KeyPress: {
        // Index 0 is the key's symbol without modifiers, so Shift or Lock does not change the
        // match.
        const KeySym key = XLookupKeysym(&event.xkey, 0);
        if (key == XK_Escape) Click(kCancel);
        if (key == XK_Return || key == XK_KP_Enter) Click(kOk);
        break;
      }
      case ClientMessage:
        // The atom NameWindow returned marks a request to close the window, which counts as
        // Cancel.
        if (event.xclient.format == 32 &&
            static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_) {
          Click(kCancel);
        }
        break;
      default: break;
    }
  }
  // After OK or Cancel the loop stops at once and nothing more is painted.
  if (repaint && !closed_) Paint();
  return closed_;
}

void Dialog::Click(Part Where) {
  // The enumerators are consecutive, so a difference is an index: kScheme1 - kScheme0 = 1 picks
  // Ice. Choosing a row only edits the copy; the dialog stays open until OK or Cancel.
  if (Where <= kView2) choice_.view = kViews[Where - kView0].first;
  if (Where >= kScheme0 && Where <= kScheme2) choice_.colours = kSchemes[Where - kScheme0];
  if (Where == kOk || Where == kCancel) {
    closed_ = true;
    accepted_ = Where == kOk;
  }
}

// X and Baseline place the start of the text's baseline in the pixmap. Without any colour to draw
// in, the text is left out.
void Dialog::Text(XftFont* Font, uint32_t Colour, int X, int Baseline, std::string_view Line) {
  XftColor* colour = TextColour(Colour);
  if (colour == nullptr) return;
  XftDrawStringUtf8(draw_, colour, Font, X, Baseline, reinterpret_cast<const FcChar8*>(Line.data()),
                    static_cast<int>(Line.size()));
}

void Dialog::Radio(const Box& Row, bool Selected, std::string_view Label) {
  const int cx = Row.x + 18, cy = Row.y + Row.height / 2;
  XSetForeground(display_, gc_, PixelOf(Selected ? kAccent : kRing));
  // X counts angles in 1/64 degree, so 360 * 64 is the full circle. The 16-pixel disc, covered by
  // a 12-pixel one in the background colour, leaves a ring 2 pixels wide.
  XFillArc(display_, buffer_, gc_, cx - 8, cy - 8, 16, 16, 0, 360 * 64);
  XSetForeground(display_, gc_, PixelOf(kBackground));
  XFillArc(display_, buffer_, gc_, cx - 6, cy - 6, 12, 12, 0, 360 * 64);
  if (Selected) {
    XSetForeground(display_, gc_, PixelOf(kAccent));
    XFillArc(display_, buffer_, gc_, cx - 4, cy - 4, 8, 8, 0, 360 * 64);
  }
  // Half the ascent below the row's middle puts the letters roughly at the centre of the circle.
  Text(regular_, kText, Row.x + 36, cy + regular_->ascent / 2 - 1, Label);
}

void Dialog::Button(Part Which, std::string_view Label, bool Default) {
  const Box& box = kBoxes[Which];
  XSetForeground(display_, gc_, PixelOf(Default ? kAccent : kButtonBorder));
  // The border is what remains of this rectangle once the face, one pixel smaller on each side, is
  // painted over it.
  XFillRectangle(display_, buffer_, gc_, box.x, box.y, box.width, box.height);
  // Dragging off a held button shows it released, as letting go there would not count.
  const bool down = pressed_ == Which && hover_ == Which;
  XSetForeground(display_, gc_,
                 PixelOf(down              ? kBackground
                         : hover_ == Which ? kButtonHover
                                           : kButton));
  XFillRectangle(display_, buffer_, gc_, box.x + 1, box.y + 1, box.width - 2, box.height - 2);
  XGlyphInfo extents{};
  XftTextExtentsUtf8(display_, regular_, reinterpret_cast<const FcChar8*>(Label.data()),
                     static_cast<int>(Label.size()), &extents);
  // xOff is the text's advance, so half of the leftover width goes on each side: a 20-pixel label
  // in the 84-pixel button starts 32 pixels in.
  Text(regular_, kText, box.x + (box.width - extents.xOff) / 2,
       box.y + box.height / 2 + regular_->ascent / 2 - 1, Label);
}

void Dialog::Paint() {
  XSetForeground(display_, gc_, PixelOf(kBackground));
  XFillRectangle(display_, buffer_, gc_, 0, 0, kWidth, kHeight);
  // Parts below kOk are the six rows. Buttons colour their own hover, and kNoPart, the largest
  // value, is excluded too.
  if (hover_ < kOk) {
    const Box& row = kBoxes[hover_];
    XSetForeground(display_, gc_, PixelOf(kHover));
    XFillRectangle(display_, buffer_, gc_, row.x, row.y, row.width, row.height);
  }
  Text(bold_, kHeading, 16, 28, "VIEW");
  for (int i = 0; i < 3; ++i) {
    Radio(kBoxes[kView0 + i], choice_.view == kViews[i].first, kViews[i].second);
  }
  Text(bold_, kHeading, 16, 152, "COLOURS");
  for (int i = 0; i < 3; ++i) {
    const Box& row = kBoxes[kScheme0 + i];
    const ColourScheme& scheme = SchemeOf(kSchemes[i]);
    Radio(row, choice_.colours == kSchemes[i], scheme.name);
    // A sample of the scheme: its two channels and its bars' colours.
    const std::array<uint32_t, 5> swatch = {scheme.left, scheme.right, scheme.barLow, scheme.barMid,
                                            scheme.barHigh};
    for (int s = 0; s < 5; ++s) {
      XSetForeground(display_, gc_, PixelOf(swatch[s]));
      // Rows end at x = 328, so the samples start at 218, 238, 258, 278 and 298, each 16 wide with
      // a gap of 4.
      XFillRectangle(display_, buffer_, gc_, row.x + row.width - 110 + s * 20, row.y + 9, 16, 10);
    }
  }
  XSetForeground(display_, gc_, PixelOf(kButtonBorder));
  XFillRectangle(display_, buffer_, gc_, 12, 258, kWidth - 24, 1);
  Button(kOk, "OK", true);
  Button(kCancel, "Cancel", false);
  // Must follow all drawing: the window only shows what is in the pixmap at this point.
  XCopyArea(display_, buffer_, window_, gc_, 0, 0, kWidth, kHeight, 0, 0);
  XFlush(display_);
}

}  // namespace

// Blocks until the dialog closes. An empty result means it was cancelled, could not open the
// display or lacked a font or draw object, so the caller cannot tell these apart.
std::optional<Settings> RunConfigDialog(const Settings& Current, uintptr_t Parent,
                                        const veloraVisHost* Host) {
  Display* connection = XOpenDisplay(nullptr);
  if (connection == nullptr) return std::nullopt;
  std::optional<Settings> result;
  {
    // The inner block ends the dialog's life before XCloseDisplay, which its destructor needs to
    // precede.
    Dialog dialog(connection, Current, Parent);
    if (dialog.Ready()) {
      while (!dialog.HandleEvents()) {
        // Both the host and its callback are optional; without them the dialog just does not serve
        // the host's events.
        if (Host != nullptr && Host->ProcessHostEvents != nullptr) Host->ProcessHostEvents();
        pollfd watch{dialog.Fd(), POLLIN, 0};
        // Poll sees only the socket. Events Xlib has already read into its queue, for example
        // while waiting for a colour's reply, do not wake it, and the timeout limits their delay
        // to about 20 ms.
        poll(&watch, 1, kPollMs);
      }
      if (dialog.Accepted()) result = dialog.Choice();
    }
  }
  XCloseDisplay(connection);
  return result;
}

}  // namespace vis_velora
