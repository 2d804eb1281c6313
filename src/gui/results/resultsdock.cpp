/*
 * Shows the parts held in a results store, the characteristics of the selected one, and commands
 * to reopen it or write its report. Each way to new data ends in the same chain: refresh() opens
 * the store if needed, fills the plan filter, then lists the parts; a filter change enters at the
 * listing. Listing restores the selection, and the selection loads the full record into m_current,
 * which both commands work from. A refresh asked for while the widget is hidden is only marked in
 * m_stale and made up for when it is shown.
 */
#include "gui/results/resultsdock.h"

#include "core/common/product.h"
#include "core/common/safewrite.h"
#include "core/common/userprompts.h"
#include "core/record/filefilter.h"
#include "core/results/partstore.h"
#include "core/results/resultdatabase.h"
#include "core/results/resultschema.h"
#include "gui/results/characteristicmodel.h"
#include "gui/results/partlistmodel.h"
#include "gui/results/partreport.h"
#include "gui/results/resultstexts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QSqlQuery>
#include <QTableView>

namespace {

// The first day a date filter offers; shown as "any", it sets no bound.
const QDate anyDate(2000, 1, 1);

// While a control of the dock has the focus it takes every plain key, so
// that nothing typed there reaches the window's single-key commands (Enter
// would take a point, a digit zero an axis). Function keys, Escape and keys
// with Ctrl or Alt keep their window-wide meaning.
bool isDockKey(const QKeyEvent* key) {
    // Shift is not among these modifiers, so a capital letter counts as typed text and is taken
    // like a small one.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35)
        return false;
    return key->key() != Qt::Key_Escape;
}

// Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both are tested.
bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// The table is made without a parent; the layout or splitter it is put into takes ownership.
QTableView* makeTable(QAbstractItemModel* model) {
    auto* table = new QTableView;
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab then moves the focus on to the next control instead of walking through the cells.
    table->setTabKeyNavigation(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// The minimum date must equal anyDate: QDateEdit shows its special value text just when the date
// is the minimum, and filter() compares with the same day to decide that there is no bound.
QDateEdit* makeDateFilter() {
    auto* edit = new QDateEdit;
    edit->setCalendarPopup(true);
    edit->setDisplayFormat("yyyy-MM-dd");
    edit->setMinimumDate(anyDate);
    edit->setDate(anyDate);
    return edit;
}

// Local midnight at the start of a day, in UTC as the store keeps times.
QDateTime startOf(const QDate& day) {
    // At two hours ahead of UTC, 10 May becomes 22:00 UTC on 9 May.
    return QDateTime(day, QTime(0, 0)).toUTC();
}

} // namespace

// The startDir string is kept by reference and must outlive the dock. The layout comes first
// because createFilters() and createTables() add to it, and the order of the calls is the order on
// screen: filters, note, tables. The event filters and setLanguage() come last because they use
// the widgets made before.
ResultsDock::ResultsDock(QString storePath, UserPrompts& prompts, const QString& startDir,
                         QWidget* parent)
    : QWidget(parent), m_storePath(std::move(storePath)), m_prompts(prompts), m_startDir(startDir),
      m_parts(new PartListModel(this)), m_characteristics(new CharacteristicModel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    createFilters();
    m_note = new QLabel;
    m_note->setWordWrap(true);
    m_note->hide();
    layout->addWidget(m_note);
    createTables();
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_plan, m_from, m_to, m_partsView, m_characteristicsView, m_reopen, m_report})
        control->installEventFilter(this);
    setFocusProxy(m_partsView);
    setLanguage(m_language);
}

// Members are destroyed before QObject deletes its children, so without this step m_database would
// be gone while the child model m_parts still existed.
ResultsDock::~ResultsDock() {
    // The list's query goes before its connection.
    m_parts->clear();
}

void ResultsDock::createFilters() {
    auto* row = new QHBoxLayout;
    m_planLabel = new QLabel;
    m_plan = new QComboBox;
    m_plan->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Entry 0 stands for all plans; its text comes from setLanguage(), and filter() sets no plan
    // for it.
    m_plan->addItem(QString());
    m_fromLabel = new QLabel;
    m_from = makeDateFilter();
    m_toLabel = new QLabel;
    m_to = makeDateFilter();
    m_planLabel->setBuddy(m_plan);
    m_fromLabel->setBuddy(m_from);
    m_toLabel->setBuddy(m_to);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_planLabel, m_plan, m_fromLabel, m_from, m_toLabel, m_to})
        row->addWidget(widget);
    row->addStretch(1);
    // QLayout itself has no addLayout(), hence the cast; it holds because the constructor installs
    // a QVBoxLayout before calling this.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    connect(m_plan, &QComboBox::currentIndexChanged, this, &ResultsDock::listParts);
    connect(m_from, &QDateEdit::dateChanged, this, &ResultsDock::listParts);
    connect(m_to, &QDateEdit::dateChanged, this, &ResultsDock::listParts);
}

// The parts on the left with their commands below, the selected part's
// characteristics on the right.
void ResultsDock::createTables() {
    m_partsView = makeTable(m_parts);
    m_partsView->setObjectName("resultsParts");
    m_characteristicsView = makeTable(m_characteristics);
    m_characteristicsView->setObjectName("resultsCharacteristics");
    m_reopen = new QPushButton;
    m_reopen->setObjectName("resultsReopen");
    m_report = new QPushButton;
    m_report->setObjectName("resultsReport");
    auto* commands = new QHBoxLayout;
    commands->addWidget(m_reopen);
    commands->addWidget(m_report);
    commands->addStretch(1);
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_partsView);
    leftLayout->addLayout(commands);
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(left);
    splitter->addWidget(m_characteristicsView);
    layout()->addWidget(splitter);
    // The selection model is the one setModel() created in makeTable(). Giving the view another
    // model later would replace it, and this connection would no longer follow the selection.
    connect(m_partsView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ResultsDock::showPart);
    connect(m_partsView, &QTableView::doubleClicked, this, &ResultsDock::reopenCurrent);
    connect(m_reopen, &QPushButton::clicked, this, &ResultsDock::reopenCurrent);
    connect(m_report, &QPushButton::clicked, this, &ResultsDock::writeReport);
}

void ResultsDock::setLanguage(Language language) {
    m_language = language;
    m_planLabel->setText(ResultsText::plan.in(language));
    m_plan->setItemText(0, ResultsText::allPlans.in(language));
    m_fromLabel->setText(ResultsText::from.in(language));
    m_toLabel->setText(ResultsText::to.in(language));
    m_from->setSpecialValueText(ResultsText::anyDate.in(language));
    m_to->setSpecialValueText(ResultsText::anyDate.in(language));
    m_reopen->setText(ResultsText::reopen.in(language));
    m_reopen->setToolTip(ResultsText::reopenTip.in(language));
    m_report->setText(ResultsText::report.in(language));
    m_report->setToolTip(ResultsText::reportTip.in(language));
    m_parts->setLanguage(language);
    m_characteristics->setLanguage(language);
    m_partsView->resizeColumnsToContents();
}

QString ResultsDock::note() const {
    return m_noteText;
}

void ResultsDock::setNote(const QString& text) {
    m_noteText = text;
    m_note->setText(text);
    m_note->setVisible(!text.isEmpty());
}

// The bounds run from the start of the first day to the start of the day after the last. With both
// dates at 10 May they are local midnight of 10 May and of 11 May, so the whole day lies between
// them. The day is added to the date, not as 24 hours to the time, which stays right when the
// clocks change.
PartFilter ResultsDock::filter() const {
    PartFilter filter;
    if (m_plan->currentIndex() > 0)
        filter.plan = m_plan->currentText();
    if (m_from->date() != anyDate)
        filter.since = startOf(m_from->date());
    if (m_to->date() != anyDate)
        filter.until = startOf(m_to->date().addDays(1));
    return filter;
}

// m_stale starts out true, so the first showing reads the store.
void ResultsDock::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_stale)
        refresh();
}

void ResultsDock::refresh() {
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    if (!openStore()) {
        m_parts->clear();
        m_characteristics->setCharacteristics({});
        m_current.reset();
        return;
    }
    // The plans go first, because listParts() takes its filter from the plan box.
    listPlans();
    listParts();
}

// The store is opened once it is there and of this Kelvot's tables; a
// missing one is not made here (it comes with the first part recorded).
bool ResultsDock::openStore() {
    // An open database is kept for the life of the dock, so later refreshes skip the checks below.
    if (m_database)
        return true;
    if (!QFileInfo(m_storePath).isFile()) {
        setNote(ResultsText::noStore.in(m_language).arg(m_storePath));
        return false;
    }
    auto database = std::make_unique<ResultDatabase>(m_storePath);
    if (!database->open() || !checkSchema(*database)) {
        setNote(ResultsText::storeProblem.in(m_language).arg(database->problem()));
        return false;
    }
    // Only a database that passed both checks gets here, so a non-null m_database means it can be
    // queried. After a failure it stays null and the next refresh tries again.
    m_database = std::move(database);
    setNote({});
    return true;
}

// The plans the store has parts of, keeping the one chosen.
void ResultsDock::listPlans() {
    const QString chosen = m_plan->currentIndex() > 0 ? m_plan->currentText() : QString();
    QSqlQuery query(m_database->db());
    // If the query fails, the box keeps the plans it had.
    if (!query.exec("SELECT DISTINCT name FROM plan_version ORDER BY name"))
        return;
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    // Removing and adding entries moves the current index, and each move would run listParts()
    // with a half-built filter. refresh() lists the parts once afterwards.
    const QSignalBlocker blocker(m_plan);
    while (m_plan->count() > 1)
        m_plan->removeItem(1);
    m_plan->addItems(names);
    // findText() gives -1 for a plan that is no longer there, which becomes 0, all plans.
    m_plan->setCurrentIndex(std::max(0, m_plan->findText(chosen, Qt::MatchExactly)));
}

void ResultsDock::listParts() {
    if (!m_database)
        return;
    // The id is copied before the list is read again, since a change of the current row runs
    // showPart(), which replaces m_current.
    const QUuid selected = m_current ? m_current->uuid : QUuid();
    // The note is settled before selectPart(), whose showPart() may put up its own note about a
    // part that cannot be read; clearing it later would wipe that out.
    if (m_parts->list(*m_database, filter()))
        setNote({});
    else
        setNote(ResultsText::storeProblem.in(m_language).arg(m_database->problem()));
    m_partsView->resizeColumnsToContents();
    selectPart(selected);
}

// The part kept selected where the list still holds it, else the newest.
void ResultsDock::selectPart(const QUuid& uuid) {
    const int row = uuid.isNull() ? -1 : m_parts->rowOf(uuid);
    if (row < 0 && m_parts->rowCount() == 0) {
        m_partsView->setCurrentIndex({});
        showPart();
        return;
    }
    // A part not found has row -1, which is raised to 0, the first row.
    const QModelIndex index = m_parts->index(std::max(row, 0), 0);
    m_partsView->setCurrentIndex(index);
    m_partsView->scrollTo(index);
    showPart(); // the same row may hold another part now
}

void ResultsDock::showPart() {
    // With no current row this asks for row -1; the null check below keeps a missing id from being
    // read.
    const QUuid uuid = m_parts->uuid(m_partsView->currentIndex().row());
    // selectPart() can get here twice, through the row change signal and its own call; the second
    // time the loaded part matches and is not read again.
    if (m_current && m_current->uuid == uuid)
        return;
    m_current.reset();
    if (!uuid.isNull() && m_database) {
        m_current = readPart(*m_database, uuid);
        if (!m_current)
            setNote(ResultsText::partGone.in(m_language)
                        .arg(uuid.toString(QUuid::WithoutBraces), m_database->problem()));
    }
    m_characteristics->setCharacteristics(m_current ? m_current->characteristics
                                                    : std::vector<Characteristic>());
    m_characteristicsView->resizeColumnsToContents();
    m_reopen->setEnabled(m_current.has_value());
    m_report->setEnabled(m_current.has_value());
}

void ResultsDock::reopenCurrent() {
    if (m_current)
        emit reopenRequested(*m_current);
}

// The report is made in memory and written whole or not at all: a full
// disk keeps the old file and says why.
void ResultsDock::writeReport() {
    if (!m_current)
        return;
    // Plan Flange with serial 0042 gives Flange-0042.pdf. The name is appended straight to
    // m_startDir, so that has to end in a separator. Both values go into one arg() call, so a %2
    // inside a plan name is not replaced.
    const QString name = QString("%1-%2.pdf").arg(m_current->plan.name, m_current->serial);
    const QString path = m_prompts.saveFileName(
        ResultsText::reportTitle.in(m_language),
        qtFileFilter(ResultsText::reportFilter.in(m_language)), m_startDir + name);
    if (path.isEmpty())
        return;
    if (const FileWrite written = writeFileSafely(path, partReportPdf(*m_current, m_language));
        !written) {
        m_prompts.message(ResultsText::reportNotWritten.in(m_language) + "\n\n" +
                              Text::notWritten.in(m_language).arg(path, written.problem),
                          Product::name, UserPrompts::Buttons::Ok, UserPrompts::Icon::Warning);
        return;
    }
    emit statusNote(ResultsText::reportWritten.in(m_language).arg(path));
}

// Qt sends ShortcutOverride before it tries shortcuts; accepting it makes the key arrive as an
// ordinary KeyPress at the focused control. Escape is not claimed at that stage, so it reaches the
// KeyPress branch only if no shortcut has used it.
bool ResultsDock::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && isDockKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            emit escapePressed();
            return true;
        }
        // Enter reopens from the parts table alone; in the other controls it goes on to the
        // control itself.
        if (watched == m_partsView && isEnter(key)) {
            reopenCurrent();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
