#include "vcl/controls.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

namespace {

QString ToQt(const std::string& text) { return QString::fromStdString(text); }
std::string FromQt(const QString& text) { return text.toStdString(); }

// Room QStatusBar leaves on each side of its message, and how far a message
// may be condensed to fit.
constexpr int kMessageMargin = 6;
constexpr int kNarrowestStretch = 70;

}  // namespace

TLabel::TLabel(QWidget* parent) : QLabel(parent) {}

std::string TLabel::Caption() const { return FromQt(text()); }

void TLabel::SetCaption(const std::string& caption)
{
    setText(ToQt(caption));
    AdjustBounds();
}

void TLabel::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    AdjustBounds();
}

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
    // Fonts from style sheets are known only once the label is polished; the
    // layout's geometry is in place by then.
    if (!testAttribute(Qt::WA_WState_Polished)) return;
    if (!layoutSize_.isValid()) layoutSize_ = size();
    if (autoSize_) resize(layoutSize_.expandedTo(sizeHint()));
}

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] { Application->Dispatch(OnClick, this); });
}

std::string TButton::Caption() const { return FromQt(text()); }

TBitBtn::TBitBtn(QWidget* parent) : TButton(parent) {}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {}

std::string TEdit::Text() const { return FromQt(text()); }

void TEdit::SetText(const std::string& text)
{
    setText(ToQt(text));
    setCursorPosition(0);  // show the start of a text too long for the box, as typing would not
}

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) {}

std::string TStatusBar::SimpleText() const { return FromQt(currentMessage()); }

void TStatusBar::SetSimpleText(const std::string& text)
{
    const QString message = ToQt(text);
    // A message wider than the bar is drawn condensed rather than cut off.
    QFont condensed = font();
    condensed.setStretch(QFont::Unstretched);
    const int room = width() - 2 * kMessageMargin;
    const int needed = QFontMetrics(condensed).horizontalAdvance(message);
    if (needed > room && room > 0)
        condensed.setStretch(std::max(kNarrowestStretch, room * QFont::Unstretched / needed));
    if (condensed != font()) setFont(condensed);
    showMessage(message);
}
