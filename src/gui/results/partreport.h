#pragma once

#include "core/common/language.h"

#include <QByteArray>

struct PartRecord;

// A recorded part's inspection report as a PDF, made in memory: the header
// (plan, serial, station, operator, start and finish, the overall verdict),
// the table of characteristics with a bar of the tolerance each one uses,
// the part's points with its features as the plot draws them, the lines
// for the inspector's signature and the date, and "Page 1 of 2" on every
// page. Needs a QGuiApplication (fonts); no window.
QByteArray partReportPdf(const PartRecord& part, Language language);
