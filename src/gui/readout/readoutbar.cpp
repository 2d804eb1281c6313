#include "gui/readout/readoutbar.h"

#include "core/common/texts.h"
#include "gui/common/dialogunits.h"
#include "gui/readout/valuedisplay.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

enum class Kind {
    TakeGroup,
    DeleteGroup,
    TakeButton,
    DeleteButton,
    ZeroButton,
    ZeroAllButton,
    Label,
    AxisLabel,
    DeleteCaption,
    Counter,
    Value
};

// One control of the bar by its object name, placed in dialog units (1
// horizontal unit = a quarter of the font's average character width, 1
// vertical unit = an eighth of its height). The order is the stacking
// order: later on top. `axis` is the axis of a label, value or zero button.
struct ControlTemplate {
    const char* name;
    Kind kind;
    int axis;
    const char* text;
    int x, y, w, h;
    Qt::Alignment align;
    bool tabStop;
};

constexpr Qt::Alignment centred = Qt::AlignCenter;
constexpr Qt::Alignment rightCentred = Qt::AlignRight | Qt::AlignVCenter;

constexpr int templateWidth = 102;
constexpr int templateHeight = 242;
constexpr int noAxis = -1;

const ControlTemplate controls[] = {
    {"takeGroup", Kind::TakeGroup, noAxis, "Wert übernehmen", 5, 125, 90, 55, Qt::AlignHCenter,
     false},
    {"takeButton", Kind::TakeButton, noAxis, "", 20, 140, 55, 20, centred, true},
    {"zeroXButton", Kind::ZeroButton, AxisX, "Xo", 75, 20, 15, 15, centred, false},
    {"zeroYButton", Kind::ZeroButton, AxisY, "Yo", 75, 40, 15, 15, centred, false},
    {"zeroZButton", Kind::ZeroButton, AxisZ, "Zo", 75, 60, 15, 15, centred, false},
    {"counterCaption", Kind::Label, noAxis, "#", 15, 165, 10, 10, rightCentred, false},
    {"counter", Kind::Counter, noAxis, "", 30, 165, 35, 10, centred, false},
    {"deleteGroup", Kind::DeleteGroup, noAxis, "", 5, 185, 90, 30, {}, false},
    {"deleteCaption", Kind::DeleteCaption, noAxis, "Letztn Wert löschen", 40, 195, 50, 15,
     Qt::AlignLeft | Qt::AlignTop, false},
    {"deleteButton", Kind::DeleteButton, noAxis, "", 20, 195, 15, 15, centred, false},
    {"labelX", Kind::AxisLabel, AxisX, "X=", 5, 20, 13, 16, centred, false},
    {"valueX", Kind::Value, AxisX, "", 20, 20, 55, 16, rightCentred, false},
    {"labelY", Kind::AxisLabel, AxisY, "Y=", 5, 40, 13, 16, centred, false},
    {"valueY", Kind::Value, AxisY, "", 20, 40, 55, 16, rightCentred, false},
    {"labelZ", Kind::AxisLabel, AxisZ, "Z=", 5, 60, 13, 16, centred, false},
    {"valueZ", Kind::Value, AxisZ, "", 20, 60, 55, 16, rightCentred, false},
    {"zeroAllButton", Kind::ZeroAllButton, noAxis, "Zero all", 20, 100, 55, 15, centred, true},
    {"zeroWButton", Kind::ZeroButton, AxisW, "Wo", 75, 80, 15, 15, centred, false},
    {"labelW", Kind::AxisLabel, AxisW, "W=", 5, 80, 13, 16, centred, false},
    {"valueW", Kind::Value, AxisW, "", 20, 80, 55, 16, rightCentred, false},
};

// The status prompts of the bar's own controls, shown while the pointer
// rests on one; the buttons show their commands' prompts.
constexpr Bilingual valuePrompts[AxisCount] = {
    {"Position der X-Achse", "Position of X-axis"},
    {"Position der Y-Achse", "Position of Y-axis"},
    {"Position der Z-Achse", "Position of Z-axis"},
    {"Position der W-Achse", "Position of W-axis"},
};
constexpr Bilingual counterPrompt{"Anzahl übernommener Werte", "Number of data lines"};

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
      m_deleteIconClosed(QStringLiteral(":/icons/delete-closed.svg")) {
    setFont(barFont());
    const DialogUnits units(font());
    for (const ControlTemplate& c : controls) {
        QWidget* w = makeControl(int(&c - controls));
        w->setObjectName(c.name);
        w->setGeometry(units.rect(c.x, c.y, c.w, c.h));
        if (c.kind == Kind::TakeButton || c.kind == Kind::DeleteButton) {
            const int side = std::min({w->width(), w->height(), 38}) - 6;
            static_cast<QPushButton*>(w)->setIconSize(QSize(side, side));
        }
    }
    // The status bar speaks the system's language, whatever the program's is.
    const Language ui = systemUiLanguage();
    for (int axis = AxisX; axis <= AxisW; ++axis)
        m_values[axis]->setStatusTip(valuePrompts[axis].in(ui));
    m_counter->setStatusTip(counterPrompt.in(ui));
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
    case Kind::TakeGroup:
    case Kind::DeleteGroup: {
        auto* group = new QGroupBox(QString::fromUtf8(c.text), this);
        group->setAlignment(c.align);
        (c.kind == Kind::TakeGroup ? m_takeGroup : m_deleteGroup) = group;
        return group;
    }
    case Kind::TakeButton:
        return m_takeButton = makeButton(c, this);
    case Kind::DeleteButton:
        return m_deleteButton = makeButton(c, this);
    case Kind::ZeroButton:
        return m_zeroButtons[c.axis] = makeButton(c, this);
    case Kind::ZeroAllButton:
        return m_zeroAllButton = makeButton(c, this);
    case Kind::Label:
        return makeLabel(c, this);
    case Kind::AxisLabel:
        return m_axisLabels[c.axis] = makeLabel(c, this);
    case Kind::DeleteCaption:
        m_deleteCaption = makeLabel(c, this);
        m_deleteCaption->setWordWrap(true);
        return m_deleteCaption;
    case Kind::Counter:
        m_counter = makeLabel(c, this);
        m_counter->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return m_counter;
    case Kind::Value:
        return m_values[c.axis] = new ValueDisplay(this);
    }
    return nullptr;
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

void ReadoutBar::paintEvent(QPaintEvent*) {
    // The bar's left border line, between it and the point list.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, 0, height() - 1);
}
