#include "gui/measure/featurespane.h"

#include "core/inspection/inspection.h"
#include "gui/measure/featuretablemodel.h"
#include "gui/measure/featuretableview.h"
#include "gui/measure/measuretexts.h"

#include <QLabel>
#include <QVBoxLayout>

FeaturesPane::FeaturesPane(Inspection& inspection, QWidget* parent)
    : QWidget(parent), m_inspection(inspection), m_model(new FeatureTableModel(inspection, this)),
      m_table(new FeatureTableView(m_model, this)), m_datum(new QLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_datum);
    layout->addWidget(m_table);
    setFocusProxy(m_table);
    connect(&m_inspection, &Inspection::planChanged, this, &FeaturesPane::showDatum);
    connect(&m_inspection, &Inspection::featuresReset, this, &FeaturesPane::showDatum);
    showDatum();
}

QString FeaturesPane::datumText() const {
    const std::optional<Datum> datum = m_inspection.datum();
    return datum ? MeasureText::datum.in(m_language).arg(datum->line, datum->origin)
                 : MeasureText::machineCoordinates.in(m_language);
}

void FeaturesPane::setLanguage(Language language) {
    m_language = language;
    m_model->setLanguage(language);
    showDatum();
}

void FeaturesPane::showDatum() {
    m_datum->setText(datumText());
}
