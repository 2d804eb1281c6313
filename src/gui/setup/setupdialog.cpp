/*
 * Builds the setup dialog from a table of controls, fills its lists from the shared setting
 * choices and writes the selection back on OK. The constructor sets the font, then createControls
 * makes the widgets and the port entries and widens the port list if needed, and showSettings
 * fills the other lists and selects the current values. storeChoices reverses that selection,
 * reading the port from the entry's data and the rest by index. The settings object is only
 * referenced, so it must outlive the dialog, and it changes only in storeChoices.
 */
#include "gui/setup/setupdialog.h"

#include "core/common/texts.h"
#include "core/common/userprompts.h"
#include "core/settings/settingchoices.h"
#include "gui/common/dialogunits.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

using Id = SetupDialog;

// Selects the widget that makeControl builds; createControls uses the result unchecked, so a new
// kind needs its own case.
enum class Kind { DefaultButton, Button, Static, Group, List };

// One row of the layout. The id is the key in m_controls, and keep uses it to choose the member,
// so it must be unique.
struct ControlTemplate {
    int id;
    Kind kind;
    const char* text;
    QRect rect; // in dialog units
};

// The controls in tab order, with the texts the dialog starts from.
constexpr ControlTemplate controls[] = {
    {Id::OkButton, Kind::DefaultButton, "OK", {156, 42, 50, 14}},
    {Id::CancelButton, Kind::Button, "Abbrechen", {156, 66, 50, 14}},
    {Id::Prompt,
     Kind::Static,
     "Please select the PC serial port settings and the output file format:",
     {15, 5, 190, 25}},
    {Id::PortFrame, Kind::Group, "COM port: ", {10, 35, 60, 35}},
    {Id::PortList, Kind::List, "", {20, 50, 40, 100}},
    {Id::AxesFrame, Kind::Group, "No. of axes", {80, 35, 60, 35}},
    {Id::AxesList, Kind::List, "", {90, 50, 40, 80}},
    {Id::BaudFrame, Kind::Group, "Baud rate: ", {10, 75, 130, 35}},
    {Id::BaudList, Kind::List, "", {20, 90, 110, 55}},
    {Id::InfoButton, Kind::Button, "?", {156, 90, 50, 15}},
    {Id::FormatFrame, Kind::Group, "Output file is:", {10, 115, 195, 35}},
    {Id::FormatList, Kind::List, "", {20, 130, 175, 45}},
};

constexpr QSize dialogSize(214, 157);

struct ControlText {
    int id;
    Bilingual text;
};

// Each id here must also have a row in the controls table, because showSettings passes the
// looked-up widget on without a check. Controls not listed keep their template text.
constexpr ControlText languageTexts[] = {
    {Id::CancelButton, Text::setupCancel},     {Id::Prompt, Text::setupPrompt},
    {Id::BaudFrame, Text::setupBaudFrame},     {Id::PortFrame, Text::setupPortFrame},
    {Id::FormatFrame, Text::setupFormatFrame}, {Id::AxesFrame, Text::setupAxesFrame},
};

// The entry of a baud rate; a rate that no entry carries selects 57.600.
int baudIndex(qint32 rate) {
    const auto choices = baudChoices();
    // Returns the position in the choices, which is also the index in the baud list, or -1 if the
    // rate is not among them.
    const auto indexOf = [&](qint32 r) {
        for (size_t i = 0; i < choices.size(); ++i)
            if (choices[i].rate == r)
                return int(i);
        return -1;
    };
    const int index = indexOf(rate);
    return index >= 0 ? index : indexOf(57600);
}

QWidget* makeControl(const ControlTemplate& t, QWidget* parent) {
    const QString text = QString::fromUtf8(t.text);
    switch (t.kind) {
    case Kind::DefaultButton:
    case Kind::Button: {
        auto* button = new QPushButton(text, parent);
        button->setDefault(t.kind == Kind::DefaultButton);
        return button;
    }
    case Kind::Static: {
        auto* label = new QLabel(text, parent);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case Kind::Group:
        return new QGroupBox(text, parent);
    case Kind::List: {
        auto* box = new QComboBox(parent);
        // Only an editable combo box has a line edit, so this has to precede the call to
        // lineEdit().
        box->setEditable(true);
        // The edit field shows the selected entry; it takes no typing, so no
        // typed text can ever select an entry or become a value.
        box->lineEdit()->setReadOnly(true);
        // Enter must not add an entry: storeChoices uses the index to address the choices, and an
        // added one would lie beyond them.
        box->setInsertPolicy(QComboBox::NoInsert);
        return box;
    }
    }
    return nullptr;
}

// Tries the classes in turn because a group box has a title where the others have a text; a list
// matches none and stays unchanged.
void setControlText(QWidget* control, const QString& text) {
    if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
}

} // namespace

SetupDialog::SetupDialog(Settings& settings, UserPrompts& prompts,
                         const QList<PresentPort>& presentPorts, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_prompts(prompts) {
    setWindowTitle(Text::setupCaption.in(settings.language));
    QFont font("MS Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    setFont(font);
    // This must come before showSettings and the connections, since it sets the member pointers
    // and m_absentPortIndex that they use. It also needs the font set above for its measurements.
    createControls(presentPorts);
    showSettings();
    connect(m_okButton, &QPushButton::clicked, this, &SetupDialog::storeChoices);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_infoButton, &QPushButton::clicked, this, &SetupDialog::showInfo);
}

QWidget* SetupDialog::control(int id) const {
    // value() returns null for an unknown id and, unlike operator[], does not insert an entry for
    // it.
    return m_controls.value(id);
}

// Keeps a button or list of the template in the member the dialog works with.
void SetupDialog::keep(int id, QWidget* widget) {
    m_controls.insert(id, widget);
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        // A reference to the member is chosen by id and then assigned. Any button other than OK
        // and Cancel lands in m_infoButton, so a further button in the table needs its own branch
        // or it would replace that pointer.
        QPushButton*& member = id == OkButton       ? m_okButton
                               : id == CancelButton ? m_cancelButton
                                                    : m_infoButton;
        member = button;
    } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
        // The same holds for lists: an id that is not named here counts as the format list. Labels
        // and group boxes are kept in m_controls only.
        QComboBox*& member = id == PortList   ? m_portList
                             : id == BaudList ? m_baudList
                             : id == AxesList ? m_axesList
                                              : m_formatList;
        member = box;
    }
}

void SetupDialog::createControls(const QList<PresentPort>& presentPorts) {
    const DialogUnits units(font());
    setFixedSize(units.x(dialogSize.width()), units.y(dialogSize.height()));
    for (const ControlTemplate& t : controls) {
        QWidget* widget = makeControl(t, this);
        widget->setObjectName(QString::number(t.id));
        QRect rect = units.rect(t.rect);
        // The height must come from the widget, since a closed list takes a single line.
        if (t.kind == Kind::List) // the template's height is that of the dropped list
            rect.setHeight(widget->sizeHint().height());
        widget->setGeometry(rect);
        keep(t.id, widget);
    }
    // Each entry carries the name the settings store. As in the Setup menu,
    // a configured port whose device is missing is shown below COM1 to COM8,
    // marked so, and chosen: OK keeps it.
    QComboBox* ports = m_portList;
    // The name goes in twice, as the visible text and as the data that showSettings searches and
    // storeChoices reads.
    for (const PortChoice& c : portChoices())
        ports->addItem(c.name, QString(c.name));
    const bool absent = portAbsent(m_settings.portName(), presentPorts);
    // The separator is added only if entries follow it. It counts as an item itself.
    if (absent || !presentPorts.isEmpty())
        ports->insertSeparator(ports->count());
    QStringList shownWhole;
    if (absent) {
        const QString name = QFile::decodeName(m_settings.portName());
        // Taken just before the entry is added, so it is the index the entry will get: with eight
        // choices the separator is item 8 and this port item 9.
        m_absentPortIndex = ports->count();
        shownWhole.append(Text::portNotPresent.in(m_settings.language).arg(name));
        ports->addItem(shownWhole.last(), name);
    }
    // The visible text may carry a description, so the bare device path is kept as the data. Only
    // the path is put in shownWhole, which means a long description does not widen the dialog.
    for (const PresentPort& p : presentPorts) {
        ports->addItem(p.description.isEmpty() ? p.device : p.device + "  " + p.description,
                       p.device);
        shownWhole.append(p.device);
    }
    // Called last because it measures the finished entries and moves the controls collected in
    // m_controls.
    widenPortList(shownWhole);
}

// A present port's device path and the marked missing port are shown whole
// in the port list: the list and its frame grow by what the longest needs,
// and the controls right of them and the dialog move out by as much. The
// dropped list shows each entry whole, description included.
void SetupDialog::widenPortList(const QStringList& texts) {
    QComboBox* ports = m_portList;
    const QFontMetrics metrics(ports->lineEdit()->font());
    int needed = 0;
    for (const QString& text : texts)
        needed = std::max(needed, metrics.horizontalAdvance(text));
    // The line edit's own margins and its cursor.
    needed += 2 * 2 + 2;
    // Describes the box to the style, which then tells how much of its width is left for the edit
    // field beside the arrow and frame. Only the width of the answer is used, so the position in
    // the rectangle does not matter.
    QStyleOptionComboBox option;
    option.initFrom(ports);
    option.rect = ports->geometry();
    option.editable = true;
    const int field =
        style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, ports)
            .width();
    // What the longest text lacks, never negative, so the list can only grow. A text of 80 pixels
    // needs 86; with a field of 50 the extra is 36.
    const int extra = std::max(0, needed - field);
    // Set before the early return, because the dropped list also has to fit the descriptions when
    // the closed one is wide enough.
    ports->view()->setMinimumWidth(ports->view()->sizeHintForColumn(0) +
                                   2 * ports->view()->frameWidth());
    if (!extra)
        return;
    // Taken before the list grows; its later edge could pass controls that still have to move.
    const int right = ports->geometry().right();
    // Moves what starts to the right of the list: the axes controls and the three buttons. The
    // prompt and the baud and format controls start further left and stay.
    for (QWidget* control : std::as_const(m_controls))
        if (control->x() > right)
            control->move(control->x() + extra, control->y());
    for (QWidget* grown : {static_cast<QWidget*>(ports), control(PortFrame)})
        grown->resize(grown->width() + extra, grown->height());
    // The size is fixed, so the dialog widens only by fixing a new one.
    setFixedSize(width() + extra, height());
}

void SetupDialog::showSettings() {
    const Language language = m_settings.language;
    QComboBox* baud = m_baudList;
    QComboBox* format = m_formatList;
    QComboBox* axes = m_axesList;
    QComboBox* port = m_portList;

    for (const BaudChoice& c : baudChoices())
        baud->addItem(c.setupText);
    // Replaces the template texts, so it needs the widgets from createControls.
    for (const ControlText& t : languageTexts)
        setControlText(control(t.id), t.text.in(language));
    for (const FormatChoice& c : formatChoices())
        format->addItem(c.setupText.in(language));
    for (const AxesChoice& c : axesChoices())
        axes->addItem(QString::number(c.count));

    baud->setCurrentIndex(baudIndex(m_settings.baudRate));
    // The missing port found by createControls takes precedence. Otherwise the name is searched in
    // the entries' data, not their text, and a name that is not found selects the first entry.
    port->setCurrentIndex(
        m_absentPortIndex >= 0
            ? m_absentPortIndex
            : std::max(0, port->findData(QFile::decodeName(m_settings.portName()), Qt::UserRole,
                                         Qt::MatchExactly | Qt::MatchCaseSensitive)));
    // The format's numeric value is used as the index, while storeChoices reads the format from
    // the choice at that index; both agree only if formatChoices is in the order of the values.
    format->setCurrentIndex(int(m_settings.outputFormat));
    // Assumes that the choices count up from one axis: a count of 3 selects index 2, whose choice
    // must then hold 3.
    axes->setCurrentIndex(m_settings.axisCount - 1);

    QPushButton* info = m_infoButton;
    info->setText(QString());
    info->setIcon(QIcon(":/icons/info.svg"));
    // The height comes from the layout set earlier; a button 24 pixels high gets a 20-pixel icon.
    const int side = info->height() - 4;
    info->setIconSize(QSize(side, side));
}

// Without a selected entry a list stores the default of its setting.
void SetupDialog::storeChoices() {
    const SettingsValues defaults;
    const int baud = m_baudList->currentIndex();
    const int port = m_portList->currentIndex();
    const int axes = m_axesList->currentIndex();
    const int format = m_formatList->currentIndex();

    // An index of -1 must be caught before it is used to address the choices; the same test guards
    // the three settings below.
    m_settings.baudRate = baud >= 0 ? baudChoices()[baud].rate : qint32(defaults.baudRate);
    // Reads the data rather than the text, which may hold a description or the missing-port mark.
    // encodeName reverses the decodeName used for showing the configured port.
    m_settings.setPortName(port >= 0 ? QFile::encodeName(m_portList->itemData(port).toString())
                                     : defaults.portName);
    m_settings.axisCount = axes >= 0 ? axesChoices()[axes].count : defaults.axisCount;
    m_settings.outputFormat = format >= 0 ? formatChoices()[format].format : defaults.outputFormat;
    // Closes the dialog only after the four settings are stored, so a caller that sees it accepted
    // finds them in place.
    accept();
}

// Only shows a message; the dialog stays open and the selections remain as they are.
void SetupDialog::showInfo() {
    m_prompts.message(Text::setupInfo.in(m_settings.language),
                      Text::setupInfoCaption.in(m_settings.language), UserPrompts::Buttons::Ok,
                      UserPrompts::Icon::Information);
}
