#pragma once
// The controls of the windowing layer: thin classes over Qt's widgets that
// read and write their texts as std::string (UTF-8), raise their events
// through the application's guard, and take their fonts, colours and
// pictures from the layout's properties (see graphics.h). The Qt Designer layouts promote their
// widgets to these classes.

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include <string>

#include "vcl/classes.h"

// A caption. The label grows to fit its text in its font, keeping its
// top-left corner, so that no caption is ever clipped; it never shrinks below
// its layout size, and where the window's edge stops it the caption is drawn
// condensed.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    void AdjustBounds();

    bool adjusting_ = false;
    QSize layoutSize_;
};

// A push button; OnClick runs when it is clicked, with the mouse, or with
// Space or Return while it has the focus.
class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent = nullptr);

    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A push button that shows a picture (its icon) and a tooltip. Its picture
// may cover the whole face, so the focus mark is drawn over it.
class TBitBtn : public TButton {
    Q_OBJECT

public:
    explicit TBitBtn(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A one-line edit box, optionally read-only. It holds up to kMaxLength
// characters, far more than any fraction with its blanks needs; a paste,
// drop or key that would make it longer is refused whole, with an error that
// names the box and says how long its text would be, and the box keeps its
// text. Nothing is ever cut. Text() is what the program reads: see
// ToProgramText.
//
// A box whose layout says
//   FitText      true
// shows its whole text: a text wider than the box is drawn in a smaller size
// of the box's face, the largest that fits, never below kSmallestPixels; a
// text that does not fit even then shows its start.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int kMaxLength = 1 << 20;
    static constexpr int kSmallestPixels = 10;

    explicit TEdit(QWidget* parent = nullptr);

    std::string Text() const;
    void SetText(const std::string& text);
    // The caption of the label that names the box, or its object name.
    std::string Caption() const;
    // The box's text as a message quotes it: see QuotedText.
    std::string QuotedText() const;

    // Reports, once the current event is over, that a change that would
    // have made the text `length` characters long was refused.
    void ReportTooLong(qsizetype length);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Pastes from `mode` (the clipboard, or X11's selection) if the text fits.
    void PasteChecked(QClipboard::Mode mode);
    // The font the whole text fits in, for a box whose layout asks for it.
    void FitText();

    bool reportPending_ = false;
    bool fitting_ = false;
    int largestPixels_ = 0;
};

// A status bar with one simple panel whose text is set.
class TStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit TStatusBar(QWidget* parent = nullptr);

    void SetSimpleText(const std::string& text);
};
