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

int axisOf(int id, const int (&ids)[AxisCount]) {
    return int(std::find(std::begin(ids), std::end(ids), id) - std::begin(ids));
}

constexpr int valueIds[AxisCount] = {ReadoutId::ValueX, ReadoutId::ValueY, ReadoutId::ValueZ,
                                     ReadoutId::ValueW};
constexpr int labelIds[AxisCount] = {ReadoutId::LabelX, ReadoutId::LabelY, ReadoutId::LabelZ,
                                     ReadoutId::LabelW};

QLabel* makeLabel(const ControlTemplate& c, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(c.text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(c.align);
    return label;
}

QPushButton* makeButton(const ControlTemplate& c, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(c.text), parent);
    // The keys are window shortcuts, so a button never needs the focus
    // for them; only the tab stops can take it, and only from the keyboard.
    button->setFocusPolicy(c.tabStop ? Qt::TabFocus : Qt::NoFocus);
    return button;
}

// The bar's own font; the dialog units follow from it.
QFont barFont() {
    QFont font(QStringLiteral("Sans Serif"), 10);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

ReadoutBar::ReadoutBar(QWidget* parent)
    : QWidget(parent), m_takeIcon(QStringLiteral(":/icons/take.svg")),
      m_takeIconInactive(QStringLiteral(":/icons/take-inactive.svg")),
      m_deleteIcon(QStringLiteral(":/icons/delete.svg")),
      m_deleteIconClosed(QStringLiteral(":/icons/delete-closed.svg")),
      m_promptLanguage(systemUiLanguage()) {
    setFont(barFont());
    const DialogUnits units(font());
    for (const ControlTemplate& c : controls) {
        QWidget* w = makeControl(int(&c - controls));
        w->setGeometry(units.rect(c.x, c.y, c.w, c.h));
        if (c.kind == Kind::IconButton) {
            const int side = std::min({w->width(), w->height(), 38}) - 6;
            static_cast<QPushButton*>(w)->setIconSize(QSize(side, side));
        }
        if (c.id)
            m_controls.insert(c.id, w);
        if (::statusPrompt(c.id).english)
            w->installEventFilter(this);
    }
    // The delete caption wraps to two lines, which in this font need a little
    // more than the template's height: it may use the group's room below the button.
    m_deleteCaption->setGeometry(
        m_deleteCaption->geometry().adjusted(0, 0, 0, units.rect(0, 0, 0, 3).height()));
    setDeleteIconDeleting(false);
    // The width is the template's; the height takes what the window gives,
    // but never less than the delete group and a small margin below it.
    const QRect bar = units.rect(0, 0, templateWidth, templateHeight);
    const QRect deleteGroup = m_deleteGroup->geometry();
    setFixedWidth(bar.width());
    setMinimumHeight(deleteGroup.bottom() + 1 + units.rect(0, 0, 0, 5).height());
}

// Creates the control of the template's row as its own type and keeps it in the
// member that the bar works with.
QWidget* ReadoutBar::makeControl(int row) {
    const ControlTemplate& c = controls[row];
    switch (c.kind) {
    case Kind::Group: {
        auto* group = new QGroupBox(QString::fromUtf8(c.text), this);
        group->setAlignment(c.align);
        (c.id == ReadoutId::TakeGroup ? m_takeGroup : m_deleteGroup) = group;
        return group;
    }
    case Kind::Button:
    case Kind::IconButton: {
        QPushButton* button = makeButton(c, this);
        connect(button, &QPushButton::clicked, this, [this, id = c.id] { emit command(id); });
        if (c.kind == Kind::IconButton)
            (c.id == ReadoutId::TakeButton ? m_takeButton : m_deleteButton) = button;
        return button;
    }
    case Kind::Label: {
        QLabel* label = makeLabel(c, this);
        if (c.id == ReadoutId::DeleteCaption) {
            label->setWordWrap(true);
            m_deleteCaption = label;
        } else if (const int axis = axisOf(c.id, labelIds); axis < AxisCount) {
            m_axisLabels[axis] = label;
        }
        return label;
    }
    case Kind::Counter:
        m_counter = makeLabel(c, this);
        m_counter->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return m_counter;
    case Kind::Value:
        return m_values[axisOf(c.id, valueIds)] = new ValueDisplay(this);
    }
    return nullptr;
}

QWidget* ReadoutBar::control(int id) const {
    return m_controls.value(id);
}

void ReadoutBar::setAxisText(int axis, const QByteArray& text) {
    m_values[axis]->setText(text);
}

QByteArray ReadoutBar::axisText(int axis) const {
    return m_values[axis]->text();
}

void ReadoutBar::setCounter(int count) {
    m_counter->setText(QString::number(count));
}

void ReadoutBar::setCaptions(Language language) {
    m_takeGroup->setTitle(Text::takeCaption.in(language));
    m_deleteCaption->setText(Text::deleteCaption.in(language));
}

void ReadoutBar::setActive(bool active, int axisCount) {
    m_takeButton->setIcon(active ? m_takeIcon : m_takeIconInactive);
    for (int axis = AxisX; axis <= AxisW; ++axis)
        m_axisLabels[axis]->setEnabled(active && axisCount > axis);
}

void ReadoutBar::setDeleteIconDeleting(bool deleting) {
    m_deleteButton->setIcon(deleting ? m_deleteIconClosed : m_deleteIcon);
}

bool ReadoutBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        emit statusPrompt(
            ::statusPrompt(m_controls.key(qobject_cast<QWidget*>(watched))).in(m_promptLanguage));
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
