#pragma once

#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLineEdit>

// A text field that opens the on-screen keyboard as soon as it takes the focus (the platform default
// waits for a second tap); a read-only field leaves it closed.
class KeyboardField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        if (!isReadOnly())
            QGuiApplication::inputMethod()->show();
    }
};
