#pragma once

#include <QWidget>

namespace quilox {

class Form;

// The Qt window behind a form. It draws the form and its controls itself and
// hands the raw mouse input to the form, which hit-tests and captures for
// its controls: no control is a QWidget, so no Qt grab can outlive a form.
class FormWindow : public QWidget {
    Q_OBJECT
public:
    // Gives back the native window and with it Qt's backing store (an
    // image of the window's device pixels); the next show makes new ones.
    void releaseNativeWindow() { destroy(); }
    FormWindow(Form &form, bool minimizeBox);

    Form &form() const { return form_; }

protected:
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    Form &form_;
};

} // namespace quilox
