#include "gui/readout/readoutbar.h"

#include "core/common/texts.h"
#include "gui/common/dialogunits.h"
#include "gui/readout/valuedisplay.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

enum class Kind { Group, Button, IconButton, Label, Counter, Value };

// One control of the bar, placed in dialog units (1 horizontal unit = a
// quarter of the font's average character width, 1 vertical unit = an
// eighth of its height). The order is the stacking order: later on top.
// A control with a status prompt in the string table shows it while the
// pointer rests on it.
struct ControlTemplate {
    int id;
    Kind kind;
    const char* text;
    int x, y, w, h;
    Qt::Alignment align;
    bool tabStop;
};

constexpr Qt::Alignment centred = Qt::AlignCenter;
constexpr Qt::Alignment rightCentred = Qt::AlignRight | Qt::AlignVCenter;

constexpr int templateWidth = 102;
constexpr int templateHeight = 242;

const ControlTemplate controls[] = {
    {ReadoutId::TakeGroup, Kind::Group, "Wert übernehmen", 5, 125, 90, 55, Qt::AlignHCenter, false},
    {ReadoutId::TakeButton, Kind::IconButton, "", 20, 140, 55, 20, centred, true},
    {ReadoutId::ZeroXButton, Kind::Button, "Xo", 75, 20, 15, 15, centred, false},
    {ReadoutId::ZeroYButton, Kind::Button, "Yo", 75, 40, 15, 15, centred, false},
    {ReadoutId::ZeroZButton, Kind::Button, "Zo", 75, 60, 15, 15, centred, false},
    {0, Kind::Label, "#", 15, 165, 10, 10, rightCentred, false},
    {ReadoutId::Counter, Kind::Counter, "", 30, 165, 35, 10, centred, false},
    {ReadoutId::DeleteGroup, Kind::Group, "", 5, 185, 90, 30, {}, false},
    {ReadoutId::DeleteCaption, Kind::Label, "Letztn Wert löschen", 40, 195, 50, 15,
     Qt::AlignLeft | Qt::AlignTop, false},
    {ReadoutId::DeleteButton, Kind::IconButton, "", 20, 195, 15, 15, centred, false},
    {ReadoutId::LabelX, Kind::Label, "X=", 5, 20, 13, 16, centred, false},
    {ReadoutId::ValueX, Kind::Value, "", 20, 20, 55, 16, rightCentred, false},
    {ReadoutId::LabelY, Kind::Label, "Y=", 5, 40, 13, 16, centred, false},
    {ReadoutId::ValueY, Kind::Value, "", 20, 40, 55, 16, rightCentred, false},
    {ReadoutId::LabelZ, Kind::Label, "Z=", 5, 60, 13, 16, centred, false},
    {ReadoutId::ValueZ, Kind::Value, "", 20, 60, 55, 16, rightCentred, false},
    {ReadoutId::ZeroAllButton, Kind::Button, "Zero all", 20, 100, 55, 15, centred, true},
    {ReadoutId::ZeroWButton, Kind::Button, "Wo", 75, 80, 15, 15, centred, false},
    {ReadoutId::LabelW, Kind::Label, "W=", 5, 80, 13, 16, centred, false},
    {ReadoutId::ValueW, Kind::Value, "", 20, 80, 55, 16, rightCentred, false},
};

constexpr int valueIds[AxisCount] = {ReadoutId::ValueX, ReadoutId::ValueY, ReadoutId::ValueZ,
                                     ReadoutId::ValueW};
constexpr int labelIds[AxisCount] = {ReadoutId::LabelX, ReadoutId::LabelY, ReadoutId::LabelZ,
                                     ReadoutId::LabelW};

// The widget for a control, without its place.
QWidget* makeControl(const ControlTemplate& c, QWidget* parent) {
    const QString text = QString::fromUtf8(c.text);
    switch (c.kind) {
    case Kind::Group: {
        auto* group = new QGroupBox(text, parent);
        group->setAlignment(c.align);
        return group;
    }
    case Kind::Button:
    case Kind::IconButton: {
        auto* button = new QPushButton(text, parent);
        // The keys are window shortcuts, so a button never needs the focus
        // for them; only the tab stops can take it, and only from the keyboard.
        button->setFocusPolicy(c.tabStop ? Qt::TabFocus : Qt::NoFocus);
        return button;
    }
    case Kind::Label:
    case Kind::Counter: {
        auto* label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(c.align);
        label->setWordWrap(c.id == ReadoutId::DeleteCaption);
        if (c.kind == Kind::Counter)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return label;
    }
    case Kind::Value:
        return new ValueDisplay(parent);
    }
    return nullptr;
}

// The bar's own font; the dialog units follow from it.
QFont barFont() {
    QFont font(QStringLiteral("Sans Serif"), 10);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

ReadoutBar::ReadoutBar(QWidget* parent)
    : QWidget(parent),
      m_takeIcon(QStringLiteral(":/icons/take.svg")),
      m_takeIconInactive(QStringLiteral(":/icons/take-inactive.svg")),
      m_deleteIcon(QStringLiteral(":/icons/delete.svg")),
      m_deleteIconClosed(QStringLiteral(":/icons/delete-closed.svg")),
      m_promptLanguage(systemUiLanguage()) {
    setFont(barFont());
    const DialogUnits units(font());
    for (const ControlTemplate& c : controls) {
        QWidget* w = makeControl(c, this);
        if (c.id)
            w->setObjectName(QString::number(c.id));
        w->setGeometry(units.rect(c.x, c.y, c.w, c.h));
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            connect(button, &QPushButton::clicked, this, [this, id = c.id] { emit command(id); });
            if (c.kind == Kind::IconButton) {
                const int side = std::min({w->width(), w->height(), 38}) - 6;
                button->setIconSize(QSize(side, side));
            }
        }
        if (::statusPrompt(c.id).english)
            w->installEventFilter(this);
    }
    // The delete caption wraps to two lines, which in this font need a little
    // more than the template's height: it may use the group's room below the button.
    QWidget* caption = control(ReadoutId::DeleteCaption);
    caption->setGeometry(caption->geometry().adjusted(0, 0, 0, units.rect(0, 0, 0, 3).height()));
    setDeleteIconDeleting(false);
    // The width is the template's; the height takes what the window gives,
    // but never less than the delete group and a small margin below it.
    const QRect bar = units.rect(0, 0, templateWidth, templateHeight);
    const QRect deleteGroup = control(ReadoutId::DeleteGroup)->geometry();
    setFixedWidth(bar.width());
    setMinimumHeight(deleteGroup.bottom() + 1 + units.rect(0, 0, 0, 5).height());
}

QWidget* ReadoutBar::control(int id) const {
    return findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void ReadoutBar::setAxisText(int axis, const QByteArray& text) {
    static_cast<ValueDisplay*>(control(valueIds[axis]))->setText(text);
}

QByteArray ReadoutBar::axisText(int axis) const {
    return static_cast<ValueDisplay*>(control(valueIds[axis]))->text();
}

void ReadoutBar::setCounter(int count) {
    static_cast<QLabel*>(control(ReadoutId::Counter))->setText(QString::number(count));
}

void ReadoutBar::setCaptions(Language language) {
    static_cast<QGroupBox*>(control(ReadoutId::TakeGroup))
        ->setTitle(Text::takeCaption.in(language));
    static_cast<QLabel*>(control(ReadoutId::DeleteCaption))
        ->setText(Text::deleteCaption.in(language));
}

void ReadoutBar::setActive(bool active, int axisCount) {
    static_cast<QPushButton*>(control(ReadoutId::TakeButton))
        ->setIcon(active ? m_takeIcon : m_takeIconInactive);
    m_takeIconId = active ? IconId::Take : IconId::TakeInactive;
    for (int axis = AxisX; axis <= AxisW; ++axis)
        control(labelIds[axis])->setEnabled(active && axisCount > axis);
}

void ReadoutBar::setDeleteIconDeleting(bool deleting) {
    static_cast<QPushButton*>(control(ReadoutId::DeleteButton))
        ->setIcon(deleting ? m_deleteIconClosed : m_deleteIcon);
    m_deleteIconId = deleting ? IconId::DeleteClosed : IconId::Delete;
}

bool ReadoutBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        emit statusPrompt(::statusPrompt(watched->objectName().toInt()).in(m_promptLanguage));
    } else if (event->type() == QEvent::Leave) {
        emit statusPrompt(QString());
    }
    return QWidget::eventFilter(watched, event);
}

void ReadoutBar::paintEvent(QPaintEvent*) {
    // The bar's left border line, between it and the point list.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, 0, height() - 1);
}
