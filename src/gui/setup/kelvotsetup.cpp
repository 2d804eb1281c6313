/*
 * Builds the setup dialog for port, baud rate, axes and output format from a table of controls
 * laid out in dialog units. The constructor sets the font, creates the controls and then fills and
 * selects the lists from the settings, and this order matters because each step uses the result of
 * the one before. Controls are found again through their object name, which is their id as text.
 * The lists work by index: OnInitDialog turns settings into indexes and OnOK turns the indexes
 * back into settings. Cancel goes straight to reject and leaves the settings untouched.
 */
#include "gui/setup/kelvotsetup.h"

#include "core/common/texts.h"
#include "gui/common/dialogunits.h"
#include "gui/common/userprompts.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <iterator>

namespace {

using Id = CKelvotSetup;

// Selects the widget that makeControl builds; a new kind needs a case there, because
// CreateControls uses the result without a null check.
enum class Kind { DefaultButton, Button, Static, Group, List };

// One row of the dialog's layout. The id becomes the widget's object name and so must be unique
// among the rows.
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

// Texts that replace those of the template once the language is known. A control without a row
// here, such as OK, keeps its template text.
constexpr ControlText languageTexts[] = {
    {Id::CancelButton, {"Abbruch", "Cancel"}},
    {Id::Prompt,
     {"Bitte PC-Schnittstelle und Datei-Ausgabeformat einstellen:",
      "Please select the PC serial port settings and the output file format:"}},
    {Id::BaudFrame, {"Baudrate", "Baud rate"}},
    {Id::PortFrame, {"Schnittstelle", "PC Port"}},
    {Id::FormatFrame, {"Dateiformat (für Ausgabe)", "Output file format"}},
    {Id::AxesFrame, {"Achsen", "No. of axes"}},
};

// Entries by index: the output format's value.
constexpr Bilingual formatEntries[] = {
    {"Textdatei mit Dezimalpunkt", "Text file with decimal point"},
    {"Textdatei mit Komma", "Text file with decimal comma"},
    {"Excel kompatibel (.csv)", "Excel compatible (.csv)"},
};

struct BaudEntry {
    const char* text;
    qint32 rate;
};

// The position in this table is also the index in the baud list, so OnInitDialog and OnOK both
// depend on the list being filled in this order.
constexpr BaudEntry baudEntries[] = {
    {"1.200", 1200},
    {"2.400", 2400},
    {"4.800", 4800},
    {"9.600 (RS232 Vexa)", 9600},
    {"19.200", 19200},
    {"38.400", 38400},
    {"57.600 (RS232 VELDRIX)", 57600},
    {"115.200", 115200},
};
// Index of the 57.600 entry, chosen for a rate that the table lacks; it has to follow when entries
// are inserted before that one.
constexpr int baudIndexOfOtherRates = 6;
constexpr int portCount = 8;
constexpr int maxAxes = 4;

constexpr Bilingual infoText = {
    "Der Einstellungsdialog wird nur dann angezeigt,\n"
    "wenn (noch) keine Konfiguration vorhanden ist.\n"
    "Die Einstellungen können jederzeit im Programm\n"
    "geändert werden (Menü Einstellungen) und werden\n"
    "bei Programmende automatisch gespeichert.",
    "This setup dialog is only shown the first time\n"
    "the Kelvot program is started, because there is no configuration data.\n"
    "Later on the setup can be changed in the 'Kelvot' program (menu bar: 'setup'),\n"
    "The setup will be stored when you exit the program."};

// The new widget belongs to the given parent, which deletes it.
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
        // A combo box has a line edit only once it is editable, so this must come before
        // lineEdit() is used.
        box->setEditable(true);
        // The edit field shows the selected entry; it takes no typing, so no
        // typed text can ever select an entry or become a value.
        box->lineEdit()->setReadOnly(true);
        // Enter in the edit field must not add an entry, since an added index would have no
        // counterpart in the tables.
        box->setInsertPolicy(QComboBox::NoInsert);
        return box;
    }
    }
    return nullptr;
}

// Group boxes carry a title rather than a text, hence the search for the right class; a control of
// another class, such as a list, is left alone.
void setControlText(QWidget* control, const QString& text) {
    if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
}

} // namespace

CKelvotSetup::CKelvotSetup(Settings& settings, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_prompts(prompts) {
    setWindowTitle("Kelvot Setup");
    QFont font("MS Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    setFont(font);
    // The controls must exist before OnInitDialog and the connections look them up, and the font
    // must be set before they are measured.
    CreateControls();
    OnInitDialog();
    connect(static_cast<QPushButton*>(control(OkButton)), &QPushButton::clicked, this,
            &CKelvotSetup::OnOK);
    connect(static_cast<QPushButton*>(control(CancelButton)), &QPushButton::clicked, this,
            &QDialog::reject);
    connect(static_cast<QPushButton*>(control(InfoButton)), &QPushButton::clicked, this,
            &CKelvotSetup::OnInfo);
}

// The search stays with direct children because the controls are made with the dialog as parent;
// widgets inside a combo box are not considered. An unknown id gives null.
QWidget* CKelvotSetup::control(int id) const {
    return findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

// The cast is unchecked, so the id must be that of a Kind::List row.
QComboBox* CKelvotSetup::list(int id) const {
    return static_cast<QComboBox*>(control(id));
}

void CKelvotSetup::CreateControls() {
    // The conversion is built from the dialog's font, so a later change of font would not move or
    // resize the controls.
    const DialogUnits units(font());
    setFixedSize(units.x(dialogSize.width()), units.y(dialogSize.height()));
    for (const ControlTemplate& t : controls) {
        QWidget* widget = makeControl(t, this);
        // This name is the key that control() searches for.
        widget->setObjectName(QString::number(t.id));
        QRect rect = units.rect(t.rect);
        if (t.kind == Kind::List) // the template's height is that of the dropped list
            rect.setHeight(widget->sizeHint().height());
        widget->setGeometry(rect);
    }
    // The port list is filled here and the other three in OnInitDialog; its entry texts are the
    // very names that OnOK stores.
    for (int n = 1; n <= portCount; ++n)
        list(PortList)->addItem(QString("COM%1").arg(n));
}

void CKelvotSetup::OnInitDialog() {
    const Language language = m_settings.language;
    QComboBox* baud = list(BaudList);
    QComboBox* format = list(FormatList);
    QComboBox* axes = list(AxesList);
    QComboBox* port = list(PortList);

    for (const BaudEntry& entry : baudEntries)
        baud->addItem(entry.text);
    for (const ControlText& t : languageTexts)
        setControlText(control(t.id), t.text.in(language));
    for (const Bilingual& entry : formatEntries)
        format->addItem(entry.in(language));
    for (int n = 1; n <= maxAxes; ++n)
        axes->addItem(QString::number(n));

    // Looks for the table row with the stored rate: 9600 is found at index 3, while 14400 runs to
    // the end and selects index 6.
    const auto rate =
        std::find_if(std::begin(baudEntries), std::end(baudEntries),
                     [this](const BaudEntry& e) { return e.rate == m_settings.baudRate; });
    baud->setCurrentIndex(rate == std::end(baudEntries) ? baudIndexOfOtherRates
                                                        : int(rate - std::begin(baudEntries)));
    // findText gives -1 for a name that is not in the list; raising that to 0 selects COM1.
    port->setCurrentIndex(std::max(0, port->findText(QString::fromLatin1(m_settings.portName()),
                                                     Qt::MatchExactly | Qt::MatchCaseSensitive)));
    // The setting's value serves directly as the index, so the entries must stay in the order of
    // the format values.
    format->setCurrentIndex(m_settings.outputFormat);
    // Entry 0 stands for one axis, so a count of 3 selects index 2. A count of 0 gives -1, which
    // leaves the list without a selection.
    axes->setCurrentIndex(m_settings.axisCount - 1);

    auto* info = static_cast<QPushButton*>(control(InfoButton));
    info->setText(QString());
    info->setIcon(QIcon(":/icons/info.svg"));
    // Uses the height CreateControls has set and leaves two pixels above and below: a button 24
    // pixels high gets a 20-pixel icon.
    const int side = info->height() - 4;
    info->setIconSize(QSize(side, side));
}

// Without a selected entry a list stores the default of its setting.
void CKelvotSetup::OnOK() {
    // A freshly constructed set of values supplies the fallback for a list whose index is -1.
    const SettingsValues defaults;
    const int baud = list(BaudList)->currentIndex();
    const int port = list(PortList)->currentIndex();
    const int axes = list(AxesList)->currentIndex();
    const int format = list(FormatList)->currentIndex();

    m_settings.baudRate = baud >= 0 ? baudEntries[baud].rate : qint32(defaults.baudRate);
    // Stored as Latin-1, matching the fromLatin1 with which OnInitDialog reads the name back.
    m_settings.setPortName(port >= 0 ? list(PortList)->itemText(port).toLatin1()
                                     : defaults.portName);
    // Reverses the subtraction in OnInitDialog: index 2 is stored as three axes.
    m_settings.axisCount = axes >= 0 ? axes + 1 : defaults.axisCount;
    m_settings.outputFormat = format >= 0 ? format : defaults.outputFormat;
    accept();
}

// The message box gets the dialog as its parent and does not touch the settings.
void CKelvotSetup::OnInfo() {
    m_prompts.message(this, infoText.in(m_settings.language), "Info", UserPrompts::Buttons::Ok,
                      UserPrompts::Icon::Information);
}
