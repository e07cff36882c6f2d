#pragma once
// The controls of the windowing layer: thin classes over Qt's widgets that
// read and write their texts as std::string (UTF-8), raise their events
// through the application's guard, and take their fonts, colours and
// pictures from the layout's properties (see graphics.h). The Qt Designer layouts promote their
// widgets to these classes.

#include <QClipboard>
#include <QFont>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include <optional>
#include <string>

#include "vcl/classes.h"
#include "vcl/textcost.h"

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
// text. Nothing is ever cut. So is a text that would take Qt too long to lay
// out (see textcost.h): one with more than kMostMarksInARow combining marks
// in a row, or more than kMostSlowCharacters characters the box's face
// lacks, combining marks and changes of script or direction. A text that is, or is on its way
// to being, a fraction may hold up to kMostSlowFractionCharacters of those,
// about a fifth of a second a key in a real window with the slowest of them
// (tag characters, which no face has), far beyond any fraction a person
// writes. Text() is what the program reads: see ToProgramText.
//
// A box whose layout says
//   FitText      true
// shows its whole text: a text wider than the box is drawn in a smaller size
// of the box's face, the largest that fits, never below kSmallestPixels; a
// text that does not fit even then shows its start.
//
// A box never shows part of its text as if it were all: while it has the
// focus it shows the caret's end of the text, as an edit does; once it
// loses it, it shows the text's start, its sign included, with a mark at
// the other end ("…") where more follows. A screen reader reads the whole
// text either way. Its digits stand where its own font puts them, whatever
// taller face a character of the text brings in.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int kMaxLength = 1 << 20;
    static constexpr int kSmallestPixels = 10;
    static constexpr qsizetype kMostMarksInARow = 30;
    static constexpr qsizetype kMostSlowCharacters = 8192;
    static constexpr qsizetype kMostSlowFractionCharacters = 4 * kMostSlowCharacters;

    explicit TEdit(QWidget* parent = nullptr);

    std::string Text() const;
    void SetText(const std::string& text);
    // The caption of the label that names the box, or its object name.
    std::string Caption() const;

    // Reports, once the current event is over, that a change that would
    // have made the text `length` characters long was refused.
    void ReportTooLong(qsizetype length);
    // Whether `text` would take too long to lay out to be taken; when it
    // would, reports why once the current event is over.
    bool RefusesAsSlow(const QString& text);
    // Where the cursor is drawn, in the box's own pixels.
    QRect CursorRect() const { return cursorRect(); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Draws the text on the baseline the box's own font puts it on, however
    // tall a face that stands in for one of its characters makes the line.
    void KeepDigitsInView();

    // The room the box draws its text in, and whether the text is wider.
    QRect TextRoom() const;
    bool WiderThanItsRoom() const;
    // Where the caret stood when the box lost the focus, to put it back
    // when the focus comes back other than by a click or Tab.
    int caretWhenLeft_ = -1;

    // Pastes from `mode` (the clipboard, or X11's selection) if the text
    // fits, at the character at `at` where given, once the text has come
    // (see pastetext.h); a clipboard that gives no text leaves the box and
    // its selection as they were.
    void PasteChecked(QClipboard::Mode mode, std::optional<QPoint> at = std::nullopt);
    bool PastesSelection(const QMouseEvent* event) const;
    // Shows, once the current event is over, the error "<caption> the box
    // <refusal>", once for all the refusals of one event.
    void Report(const std::string& refusal);
    // The font the whole text fits in, for a box whose layout asks for it.
    void FitText();
    // The largest size of `font` up to its own at which the text fits in
    // `room` pixels, or the smallest size.
    int FittedPixels(const QFont& font, int room);

    static constexpr qsizetype kRememberedFits = 256;

    bool reportPending_ = false;
    bool fitting_ = false;
    int largestPixels_ = 0;
    // The sizes fitted to the texts the box has held, for one room and face.
    QHash<QString, int> fits_;
    QString fitFor_;
    QHash<int, QFont> sizedFonts_;
    TextCostCounter cost_;
};

// A status bar with one simple panel whose text is set.
class TStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit TStatusBar(QWidget* parent = nullptr);

    void SetSimpleText(const std::string& text);
};
