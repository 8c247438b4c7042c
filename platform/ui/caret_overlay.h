#pragma once

// The caret service of the widget layer. The caret of a window (its handle is the widget's
// address) is a child widget laid over the window's picture: it inverts the pixels under it when
// it is painted and never draws into the window's own image, so the picture stays as it is. It
// blinks with the toolkit's cursor flash time; moving it shows it at once.

#include "platform/input/caret_service.h"

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QWidget>

namespace platform {

// The one child widget that shows the caret.
class CaretOverlay final : public QWidget {
public:
    explicit CaretOverlay(QWidget* window);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CaretOverlayService final : public CaretService {
public:
    CaretOverlayService();
    ~CaretOverlayService() override;
    CaretOverlayService(const CaretOverlayService&) = delete;
    CaretOverlayService& operator=(const CaretOverlayService&) = delete;

    bool CreateCaret(WindowHandle window, int width, int height) override;
    bool SetCaretPos(int x, int y) override;
    bool ShowCaret(WindowHandle window) override;
    bool HideCaret(WindowHandle window) override;
    bool DestroyCaret() override;

    // The window that owns the caret and the caret's widget; null without a caret (also once
    // the window is gone).
    QWidget* Owner() const { return overlay_ ? owner_.data() : nullptr; }
    CaretOverlay* Overlay() const { return overlay_.data(); }
    // Shown (not hidden) and in the visible half of its blink.
    bool IsVisible() const;
    // The next half of the blink; the blink timer calls it.
    void Blink();
    // Milliseconds a blink half lasts; 0 when the caret does not blink.
    int BlinkInterval() const;

private:
    bool Owns(WindowHandle window) const;
    void Refresh();

    QPointer<QWidget> owner_;
    QPointer<CaretOverlay> overlay_;
    int hideLevel_ = 0;
    bool blinkOn_ = true;
    QTimer blink_;
};

// Makes the process's caret service the overlay service (once) and answers it.
CaretOverlayService& InstallCaretOverlayService();

} // namespace platform
