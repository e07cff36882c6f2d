#include "vcl/controls.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <limits>
#include <optional>

#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/pastetext.h"
#include "vcl/programtext.h"
#include "vcl/textcost.h"
#include "arith/errors.h"

namespace {

QString ToQt(const std::string& text) { return QString::fromStdString(text); }
std::string FromQt(const QString& text) { return text.toStdString(); }

// Where QStatusBar draws its message: from 6 pixels in, up to 12 pixels
// before its right edge.
constexpr int kMessageLeft = 6;
constexpr int kMessageRight = 12;
// How far a text may be condensed to fit its room.
constexpr int kNarrowestStretch = 70;

// `font` at the width its face is drawn at, or condensed just enough for
// `text` to fit in `room` pixels.
QFont FittedFont(QFont font, const QString& text, int room)
{
    // AnyStretch, not Unstretched: asking for a width would make the font
    // matcher pass over faces that are narrow by design.
    font.setStretch(QFont::AnyStretch);
    const int needed = QFontMetrics(font).horizontalAdvance(text);
    if (room <= 0 || needed <= room) return font;
    for (int stretch = std::max(kNarrowestStretch, room * QFont::Unstretched / needed);
         stretch > kNarrowestStretch; --stretch) {
        font.setStretch(stretch);
        if (QFontMetrics(font).horizontalAdvance(text) <= room) return font;
    }
    font.setStretch(kNarrowestStretch);
    return font;
}

// A caption as it reads: the "&" before a shortcut letter dropped, "&&" a "&".
QString WithoutMnemonic(const QString& caption)
{
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        plain += caption[i];
    }
    return plain;
}

}  // namespace

TLabel::TLabel(QWidget* parent) : QLabel(parent) { UseLayoutProperties(this); }

bool TLabel::event(QEvent* event)
{
    const bool handled = QLabel::event(event);
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        AdjustBounds();
        break;
    default:
        break;
    }
    return handled;
}

void TLabel::AdjustBounds()
{
    // The layout's geometry and font are both in place once the label is
    // polished.
    if (adjusting_ || !testAttribute(Qt::WA_WState_Polished)) return;
    adjusting_ = true;
    if (!layoutSize_.isValid()) layoutSize_ = size();
    // Where the window's edge stops the label from growing, the caption is
    // condensed to fit rather than cut off.
    const int room = parentWidget() != nullptr ? parentWidget()->width() - x() : QWIDGETSIZE_MAX;
    const QFont fitted = FittedFont(font(), text(), std::max(room, layoutSize_.width()));
    if (fitted != font()) setFont(fitted);
    resize(layoutSize_.expandedTo(sizeHint()));
    adjusting_ = false;
}

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    UseLayoutProperties(this);
    connect(this, &QPushButton::clicked, this, [this] { Application->Dispatch(OnClick, this); });
}

void TButton::keyPressEvent(QKeyEvent* event)
{
    // As on the desktop the layouts come from, and in GTK: Return clicks
    // the focused button, in any window.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

TBitBtn::TBitBtn(QWidget* parent) : TButton(parent) {}

void TBitBtn::paintEvent(QPaintEvent* event)
{
    TButton::paintEvent(event);
    if (!hasFocus()) return;
    // A dotted frame inside the edge, drawn twice so that it shows on a
    // light picture and on a dark one alike.
    QPainter painter(this);
    const QRect mark = rect().adjusted(3, 3, -4, -4);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(mark);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(mark);
}

namespace {

// Whatever reaches a box, by a road the box sees (a key, a paste) or by one
// it does not (the context menu's Paste, a drop, an input method), passes
// here before it is taken: a text past the limit, or one that would take Qt
// too long to lay out, is refused, so that Qt puts back what the box held.
class TextLimits : public QValidator {
public:
    explicit TextLimits(TEdit* edit) : QValidator(edit), edit_(edit) {}

    State validate(QString& input, int& /*pos*/) const override
    {
        if (input.size() > TEdit::kMaxLength) {
            edit_->ReportTooLong(input.size());
            return Invalid;
        }
        return edit_->RefusesAsSlow(input) ? Invalid : Acceptable;
    }

private:
    TEdit* edit_;
};

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    UseLayoutProperties(this);
    // No length limit of Qt's own: it would cut a longer text without a
    // word, which could read as another number. The limit is the validator's.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new TextLimits(this));
    connect(this, &QLineEdit::textChanged, this, &TEdit::FitText);
    connect(this, &QLineEdit::textChanged, this, &TEdit::KeepDigitsInView);
}

std::string TEdit::Caption() const
{
    for (const QLabel* label : window()->findChildren<QLabel*>())
        if (label->buddy() == this) return FromQt(WithoutMnemonic(label->text()));
    return FromQt(objectName());
}

void TEdit::ReportTooLong(qsizetype length)
{
    Report("would hold " + GroupedCount(static_cast<unsigned long long>(length)) +
           " characters; a box holds at most " + GroupedCount(kMaxLength) + ", so it keeps what it held.");
}

bool TEdit::RefusesAsSlow(const QString& text)
{
    const TextCost cost = cost_.Count(text, font());
    const bool tooManyMarks = cost.longestMarkRun > kMostMarksInARow;
    if (!tooManyMarks && cost.slowCharacters <= kMostSlowCharacters) return false;
    // A text that can be a fraction (it holds no marks) has more room.
    const bool fraction = CanBeFraction(text);
    if (fraction && cost.slowCharacters <= kMostSlowFractionCharacters) return false;
    const std::string slow = "would hold " + GroupedCount(static_cast<unsigned long long>(cost.slowCharacters)) +
                             " characters that are slow to draw (characters its face lacks, combining marks, and "
                             "changes of script or direction); a box holds at most ";
    if (fraction)
        Report(slow + GroupedCount(kMostSlowFractionCharacters) + " of them even in a fraction, so it keeps what it held.");
    else if (tooManyMarks)
        Report("would hold " + GroupedCount(static_cast<unsigned long long>(cost.longestMarkRun)) +
               " combining marks in a row, which take too long to draw; a box holds at most " +
               GroupedCount(kMostMarksInARow) + " in a row, so it keeps what it held.");
    else
        Report(slow + GroupedCount(kMostSlowCharacters) + ", so it keeps what it held.");
    return true;
}

void TEdit::Report(const std::string& refusal)
{
    if (reportPending_) return;
    reportPending_ = true;
    const std::string caption = Caption();
    const std::string message = (caption.empty() ? "The" : caption + " the") + " box " + refusal;
    // Not from inside Qt's handling of the edit: an error box of its own.
    QTimer::singleShot(0, this, [this, message] {
        reportPending_ = false;
        Application->Dispatch([&] { throw Exception(message); });
    });
}

bool TEdit::event(QEvent* event)
{
    const bool handled = QLineEdit::event(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::Resize:
    case QEvent::StyleChange:
    case QEvent::Polish:
        FitText();
        break;
    default:
        break;
    }
    return handled;
}

void TEdit::FitText()
{
    if (fitting_ || !property("FitText").toBool()) return;
    fitting_ = true;
    // The room QLineEdit draws its text in.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    constexpr int kHorizontalMargin = 2;  // QLineEdit's own, each side
    const int room = contents.width() - 2 * kHorizontalMargin;
    const QString shown = text();
    // The largest size is the layout's, whatever size was fitted before and
    // whatever else of the font the desktop has changed since.
    if (const std::optional<TFontDescription> laidOut = ParseFontDescription(property("Font").toString()))
        largestPixels_ = laidOut->pixels;
    else if (largestPixels_ == 0)
        largestPixels_ = QFontInfo(font()).pixelSize();
    const int largest = largestPixels_;
    QFont fitted = font();
    fitted.setPixelSize(largest);
    // A fit holds for one text, room and face; a text typed again, or the
    // same text after a resize event that changed nothing, is not measured
    // again.
    const QString fitFor = QString::number(room) + QLatin1Char(' ') + fitted.key();
    if (fitFor != fitFor_) sizedFonts_.clear();
    if (fitFor != fitFor_ || fits_.size() >= kRememberedFits) {
        fits_.clear();
        fitFor_ = fitFor;
    }
    int pixels = 0;
    if (shown.size() > room) {
        // A glyph is at least a pixel wide: a longer text fits at no size.
        pixels = std::min(largest, kSmallestPixels);
    } else if (const auto known = fits_.constFind(shown); known != fits_.constEnd()) {
        pixels = *known;
    } else {
        pixels = FittedPixels(fitted, room);
        fits_.insert(shown, pixels);
    }
    fitted.setPixelSize(pixels);
    if (fitted != font()) setFont(fitted);
    fitting_ = false;
}

int TEdit::FittedPixels(const QFont& font, int room)
{
    const QString shown = text();
    const int largest = font.pixelSize();
    const int smallest = std::min(largest, kSmallestPixels);
    // What the text needs at a size: its advance, one pixel for the cursor,
    // and the bearings a glyph may reach out by (an italic face leans past
    // its advance).
    const auto needed = [&](int pixels) {
        // The fonts measured are kept, and with them the faces Qt loaded for
        // them, which it would otherwise let go of and load again.
        auto sized = sizedFonts_.find(pixels);
        if (sized == sizedFonts_.end()) {
            sized = sizedFonts_.insert(pixels, font);
            sized->setPixelSize(pixels);
        }
        const QFontMetrics metrics(*sized);
        return metrics.horizontalAdvance(shown) + 1 + std::max(0, -metrics.minLeftBearing()) +
               std::max(0, -metrics.minRightBearing());
    };
    // Qt lays a text out in its faces' own metrics, so what it needs grows
    // in proportion to the size: measured once, it tells the size that
    // fits. Each size measured costs a layout of the text, and the first
    // one at a size also loads the faces of every script in it, which is
    // what made a text of many scripts slow; so the text is measured at
    // the size the box shows it in now, which Qt has just laid it out in,
    // and then at the size predicted, which the box is about to draw it in
    // anyway, and the size above it. Rounding, hinting and the bearings,
    // which do not grow with the advance, can leave the prediction a pixel
    // out: it is corrected a pixel at a time. The fonts stay loaded, so a
    // size is slow only the first time.
    const auto predicted = [&](int pixels, int width) {
        if (width <= 1) return largest;
        const long long fits = static_cast<long long>(room - 1) * pixels / (width - 1);
        return static_cast<int>(std::clamp<long long>(fits, smallest, largest));
    };
    int pixels = std::clamp(QFontInfo(this->font()).pixelSize(), smallest, largest);
    int width = needed(pixels);
    if (const int guess = predicted(pixels, width); guess != pixels) {
        pixels = guess;
        width = needed(pixels);
    }
    while (width > room && pixels > smallest) width = needed(--pixels);
    while (width <= room && pixels < largest) {
        const int larger = needed(pixels + 1);
        if (larger > room) break;
        ++pixels;
        width = larger;
    }
    return pixels;
}

void TEdit::PasteChecked(QClipboard::Mode mode, std::optional<QPoint> at)
{
    if (isReadOnly()) return;
    // The window answers while the text's owner sends it.
    pastetext::Read(mode, this, [this, at](const QString& pasted) {
        // A clipboard whose owner sent no text (it refused, or did not
        // answer) pastes nothing, and takes nothing away.
        if (pasted.isEmpty() || isReadOnly()) return;
        // X11's selection goes where it was clicked.
        if (at) setCursorPosition(cursorPositionAt(*at));
        // Known too long before it is put in: refused without being inserted.
        if (const qsizetype length = text().size() - selectedText().size() + pasted.size(); length > kMaxLength) {
            ReportTooLong(length);
            return;
        }
        insert(pasted);
    });
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Paste) {
        PasteChecked(QClipboard::Clipboard);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool TEdit::PastesSelection(const QMouseEvent* event) const
{
    return event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection();
}

void TEdit::mousePressEvent(QMouseEvent* event)
{
    // The middle button's press would move the cursor, and drop the box's
    // selection, before its release knows whether there is anything to
    // paste.
    if (PastesSelection(event)) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void TEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // A middle click pastes X11's selection.
    if (PastesSelection(event)) {
        if (rect().contains(event->position().toPoint())) PasteChecked(QClipboard::Selection, event->position().toPoint());
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

QRect TEdit::TextRoom() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
}

bool TEdit::WiderThanItsRoom() const
{
    constexpr int kHorizontalMargin = 2;  // QLineEdit's own, each side
    const int room = TextRoom().width() - 2 * kHorizontalMargin;
    // A glyph is at least a pixel wide: a longer text is wider unmeasured.
    if (text().size() > room) return true;
    return QFontMetrics(font()).horizontalAdvance(text()) + 1 > room;
}

void TEdit::focusInEvent(QFocusEvent* event)
{
    // Back from another window or a box: the caret where it was. A click
    // puts it where it clicks, and Tab selects the whole text, as ever.
    const bool returning = event->reason() != Qt::MouseFocusReason && event->reason() != Qt::TabFocusReason &&
                           event->reason() != Qt::BacktabFocusReason;
    const int caret = caretWhenLeft_;
    caretWhenLeft_ = -1;
    QLineEdit::focusInEvent(event);
    if (returning && caret >= 0 && caret <= text().size() && !hasSelectedText()) setCursorPosition(caret);
}

void TEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A text wider than the box shows its start once the person has left it,
    // so that its sign is never out of view beside a computed answer.
    if (event->reason() == Qt::PopupFocusReason || !WiderThanItsRoom()) return;
    caretWhenLeft_ = cursorPosition();
    if (!hasSelectedText()) setCursorPosition(0);
}

void TEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (hasFocus() || !WiderThanItsRoom()) return;
    // The end where the text goes on out of view (the right one for a text
    // read from the left, the left one for a text read from the right) is
    // covered from the first character that is not drawn whole, and marked.
    const QRect room = TextRoom();
    constexpr int kHorizontalMargin = 2;  // QLineEdit's own, each side
    const QString more = QStringLiteral("\u2026");
    const QFontMetrics metrics(font());
    const int markWidth = metrics.horizontalAdvance(more) + 2;
    const int wholeRoom = room.width() - kHorizontalMargin - markWidth;
    // The longest start that is drawn whole; a glyph is at least a pixel wide.
    const QString shown = text();
    qsizetype fits = 0;
    for (qsizetype low = 0, high = std::min<qsizetype>(shown.size(), room.width()); low <= high;) {
        qsizetype middle = (low + high) / 2;
        if (middle > 0 && middle < shown.size() && shown[middle].isLowSurrogate()) --middle;
        if (metrics.horizontalAdvance(shown.left(middle)) <= wholeRoom) {
            fits = std::max(fits, middle);
            low = (low + high) / 2 + 1;
        } else {
            high = (low + high) / 2 - 1;
        }
    }
    const int covered = room.width() - kHorizontalMargin - metrics.horizontalAdvance(shown.left(fits));
    const bool fromTheRight = shown.isRightToLeft();
    const QRect cover(fromTheRight ? room.left() : room.right() + 1 - covered, room.top(), covered, room.height());
    const QRect mark(fromTheRight ? room.left() : room.right() + 1 - markWidth, room.top(), markWidth, room.height());
    QPainter painter(this);
    painter.fillRect(cover, palette().brush(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(mark, Qt::AlignCenter, more);
}

void TEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) KeepDigitsInView();
}

void TEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    KeepDigitsInView();
}

void TEdit::KeepDigitsInView()
{
    // QLineEdit draws its text on the baseline of its font, in a line it
    // centres by the height of the text's bounding box. A character that
    // none of the font's faces has is drawn in a face that stands in for
    // it, and that face's height counts, even for a character that draws
    // nothing (U+061C, the Arabic letter mark, brings in a taller Arabic
    // face): centred by it, the digits move up and lose their tops. Such a
    // text is set at the top instead, as far down as puts its baseline
    // where the font alone puts it.
    const QFontMetrics metrics(font());
    // The faces a text brings in are those of its characters: each is
    // measured once.
    QString distinct;
    {
        const QString shown = text();
        bool ascii[128] = {};
        QSet<char32_t> seen;
        constexpr qsizetype kMeasuredCharacters = 512;
        for (qsizetype i = 0; i < shown.size() && distinct.size() < kMeasuredCharacters; ++i) {
            char32_t c = shown[i].unicode();
            if (c < 128) {
                if (!ascii[c]) distinct += shown[i];
                ascii[c] = true;
                continue;
            }
            if (shown[i].isHighSurrogate() && i + 1 < shown.size() && shown[i + 1].isLowSurrogate())
                c = QChar::surrogateToUcs4(shown[i], shown[i + 1]), ++i;
            if (seen.contains(c)) continue;
            seen.insert(c);
            distinct += QString::fromUcs4(&c, 1);
        }
    }
    int top = 0;
    Qt::Alignment vertical = Qt::AlignVCenter;
    if (!distinct.isEmpty() && metrics.boundingRect(distinct).height() > metrics.height()) {
        QStyleOptionFrame frame;
        initStyleOption(&frame);
        const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &frame, this);
        constexpr int kVerticalMargin = 1;  // QLineEdit's own, at the top
        const int centred = (contents.height() - metrics.height() + 1) / 2;
        top = centred - kVerticalMargin;
        vertical = Qt::AlignTop;
    }
    const QMargins margins = textMargins();
    if (margins.top() != top) setTextMargins(margins.left(), top, margins.right(), margins.bottom());
    if ((alignment() & Qt::AlignVertical_Mask) != vertical)
        setAlignment((alignment() & ~Qt::AlignVertical_Mask) | vertical);
}

std::string TEdit::Text() const { return ToProgramText(text()); }

void TEdit::SetText(const std::string& text)
{
    setText(ToQt(text));
    setCursorPosition(0);  // a text too long for the box shows its start, not its end
}

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) { UseLayoutProperties(this); }

void TStatusBar::SetSimpleText(const std::string& text)
{
    const QString message = ToQt(text);
    // A message wider than the bar is drawn condensed rather than cut off.
    const QFont fitted = FittedFont(font(), message, width() - kMessageLeft - kMessageRight);
    if (fitted != font()) setFont(fitted);
    showMessage(message);
}
