#include "platform/desktop/device_shape.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace {

// Gives the X window its shape again after each showing, where Qt has given it the logical
// one. The filter lives as long as the widget.
class TDeviceShape : public QObject {
 public:
  TDeviceShape(QWidget* Window, QRegion DevicePixels)
      : QObject(Window), window_(Window), shape_(std::move(DevicePixels)) {
    setObjectName(kName);
    Window->installEventFilter(this);
  }

  static constexpr char kName[] = "velora-device-shape";

  void SetShape(const QRegion& DevicePixels) { shape_ = DevicePixels; }

  void Apply() const {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || !window_->testAttribute(Qt::WA_WState_Created)) return;
    std::vector<xcb_rectangle_t> rects;
    for (const QRect& rect : shape_)
      rects.push_back({static_cast<int16_t>(rect.x()), static_cast<int16_t>(rect.y()),
                       static_cast<uint16_t>(rect.width()), static_cast<uint16_t>(rect.height())});
    xcb_connection_t* connection = x11->connection();
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                         XCB_CLIP_ORDERING_YX_BANDED, static_cast<xcb_window_t>(window_->winId()),
                         0, 0, static_cast<uint32_t>(rects.size()), rects.data());
    xcb_flush(connection);
  }

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == window_ &&
        (Event->type() == QEvent::Show || Event->type() == QEvent::WinIdChange))
      Apply();
    return false;
  }

 private:
  QWidget* window_;
  QRegion shape_;
};

}  // namespace

void ShapeAtDevicePixels(QWidget* Window, const QRegion& DevicePixels) {
  if (QGuiApplication::platformName() != "xcb") return;
  // Found by its name: without a meta-object of its own, any child would pass for it.
  auto* shape = dynamic_cast<TDeviceShape*>(
      Window->findChild<QObject*>(TDeviceShape::kName, Qt::FindDirectChildrenOnly));
  if (shape == nullptr)
    shape = new TDeviceShape(Window, DevicePixels);
  else
    shape->SetShape(DevicePixels);
  shape->Apply();
}
