#pragma once

#include "core/common/texts.h"

// The messages, questions and file-dialog texts of the point files and the
// file commands, German first. The filters are in the notation of pairs:
// display name and pattern alternate, each followed by "|", and a second "|"
// ends the list; qtFileFilter turns them into what Qt's dialogs take.
namespace FileText {

inline constexpr Bilingual noData{
    "Keine Daten vorhanden.\n\nLeerer Datensatz wurde nicht gespeichert.", "No data to save."};
inline constexpr Bilingual notSaved{
    "Fehler beim Speichern!\n\nDatenträger voll oder Schreibgeschützt.",
    "Data not saved!\n\nStorage device full or write protected."};
inline constexpr Bilingual letterInFile{"Dateifehler !\n\nUngültiges Datenformat.",
                                        "File error !\n\nData not valid."};
inline constexpr Bilingual confirmDiscard{
    "Der aktuelle Datensatz wurde noch nicht gesichert!\n\n"
    "Die Daten gehen verloren.\n\nErst sichern ?",
    "Data not saved.\n\nCurrent data will be lost!\n\nSave data first ?"};
inline constexpr Bilingual overwrite{"Datei bereits vorhanden!\n\nÜberschreiben ?",
                                     "File already exists!\n\nOverwrite ?"};
inline constexpr Bilingual cantOpen{"Fehler beim Öffnen der Datei!", "Can't open file!"};
inline constexpr Bilingual closeUnsaved{"Datensatz wurde nicht gesichert !\n\nJetzt sichern ?",
                                        "File not saved !\n\nSave ?"};

inline constexpr Bilingual openTitle{"Kelvot Datei öffnen ...", "Kelvot Open file ..."};
inline constexpr Bilingual openFilter{
    "Textdateien (*.txt) |*.txt|Excel-Dateien (*.csv) |*.csv|Kelvot Daten (*.txt;*.csv)|*.txt; "
    "*.csv|Alle Dateien (*.*) |*.*||",
    "Text Files (*.txt) |*.txt|Excel Files (*.csv) |*.csv|Kelvot Files (*.txt;*.csv)|*.txt; "
    "*.csv|All (*.*) |*.*||"};
inline constexpr Bilingual saveTitle{"Kelvot Datei speichern unter ...", "Kelvot File save as ..."};
inline constexpr Bilingual saveFilterCsv{"Excel-Datei (*.csv) |*.csv||",
                                         "Excel file (*.csv) |*.csv||"};
inline constexpr Bilingual saveFilterText{"Text-Datei(*.txt) |*.txt||",
                                          "Text file(*.txt) |*.txt||"};

} // namespace FileText

// A filter list of name|pattern pairs as Qt's "Name (patterns);;..." with the
// display names kept. Qt reads the patterns from the parentheses at the end
// of each entry, separated by blanks.
QString qtFileFilter(const QString& pairs);
