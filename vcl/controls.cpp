#include "vcl/controls.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <limits>
#include <optional>

#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/programtext.h"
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
// here before it is taken: a text past the limit is refused, so that Qt
// puts back what the box held.
class LengthLimit : public QValidator {
public:
    explicit LengthLimit(TEdit* edit) : QValidator(edit), edit_(edit) {}

    State validate(QString& input, int& /*pos*/) const override
    {
        if (input.size() <= TEdit::kMaxLength) return Acceptable;
        edit_->ReportTooLong(input.size());
        return Invalid;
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
    setValidator(new LengthLimit(this));
    connect(this, &QLineEdit::textChanged, this, &TEdit::FitText);
}

std::string TEdit::Caption() const
{
    for (const QLabel* label : window()->findChildren<QLabel*>())
        if (label->buddy() == this) return FromQt(WithoutMnemonic(label->text()));
    return FromQt(objectName());
}

std::string TEdit::QuotedText() const { return ::QuotedText(text()); }

void TEdit::ReportTooLong(qsizetype length)
{
    if (reportPending_) return;
    reportPending_ = true;
    const std::string caption = Caption();
    const std::string message = (caption.empty() ? "The" : caption + " the") + " box would hold " +
                                GroupedCount(static_cast<unsigned long long>(length)) +
                                " characters; a box holds at most " + GroupedCount(kMaxLength) +
                                ", so it keeps what it held.";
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
    // The room QLineEdit draws its text in, and what a text needs there: its
    // advance, one pixel for the cursor, and the bearings a glyph may
    // reach out by (an italic face leans past its advance).
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    constexpr int kHorizontalMargin = 2;  // QLineEdit's own, each side
    const int room = contents.width() - 2 * kHorizontalMargin;
    const QString shown = text();
    const auto needed = [&shown](const QFont& font) {
        const QFontMetrics metrics(font);
        return metrics.horizontalAdvance(shown) + 1 + std::max(0, -metrics.minLeftBearing()) +
               std::max(0, -metrics.minRightBearing());
    };
    // The largest size is the layout's, whatever size was fitted before and
    // whatever else of the font the desktop has changed since.
    if (const std::optional<TFontDescription> laidOut = ParseFontDescription(property("Font").toString()))
        largestPixels_ = laidOut->pixels;
    else if (largestPixels_ == 0)
        largestPixels_ = QFontInfo(font()).pixelSize();
    const int largest = largestPixels_;
    QFont fitted = font();
    fitted.setPixelSize(largest);
    // A glyph is at least a pixel wide: a longer text fits at no size.
    if (shown.size() > room) {
        fitted.setPixelSize(std::min(largest, kSmallestPixels));
    } else {
        for (int pixels = largest; pixels > kSmallestPixels && needed(fitted) > room; --pixels)
            fitted.setPixelSize(pixels - 1);
    }
    if (fitted != font()) setFont(fitted);
    fitting_ = false;
}

void TEdit::PasteChecked(QClipboard::Mode mode)
{
    if (isReadOnly()) return;
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    // Known too long before it is put in: refused without being inserted.
    if (const qsizetype length = text().size() - selectedText().size() + pasted.size(); length > kMaxLength) {
        ReportTooLong(length);
        return;
    }
    insert(pasted);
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

void TEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // A middle click pastes X11's selection.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
        rect().contains(event->position().toPoint())) {
        PasteChecked(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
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
