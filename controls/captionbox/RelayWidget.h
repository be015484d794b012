#pragma once

#include "ControlKeys.h"
#include "Twips.h"

#include <QMouseEvent>
#include <functional>

namespace ostra {

// The arguments of a mouse event: Button 1 left, 2 right, 4 middle; Shift
// as for keys; X and Y in twips within the constituent that got the event.
struct MouseArguments {
    short Button = 0;
    short Shift = 0;
    float X = 0;
    float Y = 0;
};

// A constituent control that hands its events to the control that holds it:
// keys before it acts on them (by reference), the rest after.
template <class Base> class RelayWidget : public Base {
public:
    using Base::Base;

    KeyPressHandlers OnKeyPress;
    std::function<void(short& keyCode, short& shift)> OnKeyUp;
    std::function<void()> OnGotFocus;
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(MouseArguments&)> OnMouseDown;
    std::function<void(MouseArguments&)> OnMouseMove;
    std::function<void(MouseArguments&)> OnMouseUp;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        RelayKeyPress(event, OnKeyPress, [this](QKeyEvent* key) { Base::keyPressEvent(key); });
    }

    void keyReleaseEvent(QKeyEvent* event) override {
        short keyCode = KeyCodeOf(*event);
        short shift = ShiftOf(event->modifiers());
        Relay(OnKeyUp, keyCode, shift);
        Base::keyReleaseEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override {
        Base::focusInEvent(event);
        Relay(OnGotFocus);
    }

    void mousePressEvent(QMouseEvent* event) override {
        Base::mousePressEvent(event);
        RelayMouse(OnMouseDown, *event);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        Base::mouseMoveEvent(event);
        RelayMouse(OnMouseMove, *event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        Base::mouseReleaseEvent(event);
        RelayMouse(OnMouseUp, *event);
        if (event->button() == Qt::LeftButton) {
            Relay(OnClick);
        }
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override {
        Base::mouseDoubleClickEvent(event);
        Relay(OnDblClick);
    }

private:
    template <class Handler, class... Arguments>
    static void Relay(const Handler& handler, Arguments&... arguments) {
        if (handler) {
            handler(arguments...);
        }
    }

    static void RelayMouse(const std::function<void(MouseArguments&)>& handler, const QMouseEvent& event) {
        MouseArguments arguments{ButtonOf(event.button() == Qt::NoButton ? event.buttons() : event.button()),
                                 ShiftOf(event.modifiers()),
                                 static_cast<float>(PixelsToTwips(static_cast<int>(event.position().x()))),
                                 static_cast<float>(PixelsToTwips(static_cast<int>(event.position().y())))};
        Relay(handler, arguments);
    }
};

} // namespace ostra
