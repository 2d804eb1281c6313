#pragma once

#include "core/common/language.h"

#include <QString>

// The program's string table: the texts it shows outside its menus, its
// commands' prompts and its dialog templates, in German and English.

// A text in its German and its English version.
struct Bilingual {
    const char* german;
    const char* english;

    QString in(Language language) const {
        return QString::fromUtf8(language == Language::German ? german : english);
    }
};

namespace Text {

// Status bar
inline constexpr Bilingual ready{"Bereit", "Ready"};
inline constexpr Bilingual capsLock{"CAP", "CAP"};
inline constexpr Bilingual numLock{"NUM", "NUM"};
inline constexpr Bilingual scrollLock{"SCRL", "SCRL"};

// The connection indicator: the port, its device and rate, then its state.
inline constexpr Bilingual connectionPort{"%1 (%2), %3 Baud: %4", "%1 (%2), %3 baud: %4"};
inline constexpr Bilingual connectionClosed{"nicht geöffnet", "not open"};
inline constexpr Bilingual connectionAnswering{"verbunden", "connected"};
inline constexpr Bilingual connectionAnsweringAgain{"wieder verbunden", "connected again"};
inline constexpr Bilingual connectionSilent{"keine Antwort", "no answer"};
inline constexpr Bilingual connectionNotPresent{"nicht vorhanden", "not present"};
inline constexpr Bilingual connectionHeld{"von einem anderen Programm belegt",
                                          "held by another program"};
inline constexpr Bilingual connectionNoPermission{
    "kein Zugriff (Benutzer in die Gruppe dialout aufnehmen)",
    "no permission (add the user to the dialout group)"};
inline constexpr Bilingual connectionFailed{"kann nicht geöffnet werden", "cannot be opened"};
inline constexpr Bilingual connectionLost{"Verbindung verloren", "connection lost"};
// Marks the configured port in the COM port popup when its device is missing.
inline constexpr Bilingual portNotPresent{"%1 (nicht vorhanden)", "%1 (not present)"};

// Start-up and the about box
inline constexpr Bilingual startFailed{"Programm konnte nicht gestartet werden.",
                                       "Program could not be started."};
inline constexpr Bilingual startFailedCaption{"Programmfehler!", "Program error!"};
inline constexpr Bilingual aboutTitle{"Info über Kelvot", "About Kelvot"};
inline constexpr Bilingual licence{"Freie Software unter der MIT-Lizenz",
                                   "Free software under the MIT licence"};

// Readout bar captions that follow the language
inline constexpr Bilingual takeCaption{"Wert übernehmen", "GET POSITION"};
inline constexpr Bilingual deleteCaption{"Letzten Wert löschen", "Delete last position"};

// Point files and the file commands. The filters are in the notation of
// pairs that qtFileFilter turns into Qt's.
inline constexpr Bilingual noData{
    "Keine Daten vorhanden.\n\nLeerer Datensatz wurde nicht gespeichert.", "No data to save."};
inline constexpr Bilingual notSaved{
    "Fehler beim Speichern!\n\nDatenträger voll oder Schreibgeschützt.",
    "Data not saved!\n\nStorage device full or write protected."};
inline constexpr Bilingual letterInFile{"Dateifehler !\n\nUngültiges Datenformat.",
                                        "File error !\n\nData not valid."};
// Follows the message of a refused file: the number of its first refused
// line and what is wrong with it, one of the texts below.
inline constexpr Bilingual refusedLine{"\n\nZeile %1: %2.", "\n\nLine %1: %2."};
// What is wrong with the word of a point file that holds a letter.
inline constexpr Bilingual exponentWord{
    "%1 ist eine Zahl mit Exponent; eine Punktdatei enthält Dezimalzahlen ohne Buchstaben",
    "%1 is a number with an exponent; a point file holds plain decimals, without letters"};
inline constexpr Bilingual infinityWord{
    "%1 steht für unendlich, das ist kein Messwert; eine Punktdatei enthält nur Zahlen",
    "%1 stands for infinity, which is no measured value; a point file holds numbers only"};
inline constexpr Bilingual notANumberWord{
    "%1 steht für „keine Zahl“, das ist kein Messwert; eine Punktdatei enthält nur Zahlen",
    "%1 stands for \"not a number\", which is no measured value; a point file holds numbers only"};
inline constexpr Bilingual letterWord{
    "%1 enthält einen Buchstaben; eine Punktdatei enthält nur Zahlen",
    "%1 holds a letter; a point file holds numbers only"};
inline constexpr Bilingual settingsNotSaved{
    "Einstellungen nicht gespeichert!\n\nDatenträger voll oder Schreibgeschützt.",
    "Settings not saved!\n\nStorage device full or write protected."};
// Follows the message of a file not written: the file and the system's reason.
inline constexpr Bilingual notWritten{"%1 kann nicht geschrieben werden (%2).",
                                      "%1 cannot be written (%2)."};
inline constexpr Bilingual savedToFolder{"Fehler beim Speichern!\n\n%1 ist ein Ordner.",
                                         "Data not saved!\n\n%1 is a folder."};
inline constexpr Bilingual confirmDiscard{
    "Der aktuelle Datensatz wurde noch nicht gesichert!\n\n"
    "Die Daten gehen verloren.\n\nErst sichern ?",
    "Data not saved.\n\nCurrent data will be lost!\n\nSave data first ?"};
// The status bar after Yes to that question, which drops the command.
inline constexpr Bilingual saveFirstNotDone{
    "Nicht ausgeführt: mit Strg+S sichern, dann wiederholen",
    "Not done: save with Ctrl+S, then repeat"};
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

// The journal of unsaved points
inline constexpr Bilingual recover{
    "Kelvot wurde nicht ordnungsgemäß beendet.\n\n"
    "Nicht gesicherte Werte gefunden: %1 (letzte Änderung %2).\n\nWiederherstellen ?",
    "Kelvot was not ended properly.\n\n"
    "Unsaved points found: %1 (last change %2).\n\nRestore them ?"};
// The same when the journal holds an unsaved measuring plan as well.
inline constexpr Bilingual recoverWithPlan{
    "Kelvot wurde nicht ordnungsgemäß beendet.\n\n"
    "Nicht gesicherte Werte gefunden: %1, dazu ein nicht gesicherter Messplan "
    "(letzte Änderung %2).\n\nWiederherstellen ?",
    "Kelvot was not ended properly.\n\n"
    "Unsaved points found: %1, and an unsaved measuring plan (last change %2).\n\n"
    "Restore them ?"};
// The same when the points were measured by a plan from a file (%3).
inline constexpr Bilingual recoverWithPlanFile{
    "Kelvot wurde nicht ordnungsgemäß beendet.\n\n"
    "Nicht gesicherte Werte gefunden: %1, gemessen mit dem Messplan %3 (letzte Änderung %2)."
    "\n\nWiederherstellen ?",
    "Kelvot was not ended properly.\n\n"
    "Unsaved points found: %1, measured by the plan %3 (last change %2).\n\nRestore them ?"};
// The same when that plan holds changes that are in no file.
inline constexpr Bilingual recoverWithChangedPlanFile{
    "Kelvot wurde nicht ordnungsgemäß beendet.\n\n"
    "Nicht gesicherte Werte gefunden: %1, dazu nicht gesicherte Änderungen des Messplans %3 "
    "(letzte Änderung %2).\n\nWiederherstellen ?",
    "Kelvot was not ended properly.\n\n"
    "Unsaved points found: %1, and unsaved changes of the plan %3 (last change %2).\n\n"
    "Restore them ?"};
// The state of unprotected points: the journal's file and the reason.
inline constexpr Bilingual journalUnprotected{
    "Nicht gesicherte Werte sind nicht vor Abstürzen geschützt: %1 kann nicht geschrieben "
    "werden (%2).",
    "Unsaved points are not protected against a crash: %1 cannot be written (%2)."};
inline constexpr Bilingual journalFailed{
    "Nicht gesicherte Werte sind nicht vor Abstürzen geschützt: %1 kann nicht geschrieben werden.",
    "Unsaved points are not protected against a crash: %1 cannot be written."};

// Status-bar notes on value texts that are no number; the axes with their
// texts follow, such as X "12.3a".
inline constexpr Bilingual takeRefused{"Kein Punkt übernommen, keine Zahl: %1",
                                       "No point taken, not a number: %1"};
inline constexpr Bilingual savedAsZero{"Punkt %1 mit 0 gespeichert, keine Zahl: %2",
                                       "Point %1 stored with 0, not a number: %2"};

// The first-run setup dialog
inline constexpr Bilingual setupCaption{"Kelvot Setup", "Kelvot Setup"};
inline constexpr Bilingual setupCancel{"Abbruch", "Cancel"};
inline constexpr Bilingual setupPrompt{
    "Bitte PC-Schnittstelle und Datei-Ausgabeformat einstellen:",
    "Please select the PC serial port settings and the output file format:"};
inline constexpr Bilingual setupBaudFrame{"Baudrate", "Baud rate"};
inline constexpr Bilingual setupPortFrame{"Schnittstelle", "PC Port"};
inline constexpr Bilingual setupFormatFrame{"Dateiformat (für Ausgabe)", "Output file format"};
inline constexpr Bilingual setupAxesFrame{"Achsen", "No. of axes"};
inline constexpr Bilingual setupInfoCaption{"Info", "Info"};
inline constexpr Bilingual setupInfo{
    "Der Einstellungsdialog wird nur dann angezeigt,\n"
    "wenn (noch) keine Konfiguration vorhanden ist.\n"
    "Die Einstellungen können jederzeit im Programm\n"
    "geändert werden (Menü Einstellungen) und werden\n"
    "bei Programmende automatisch gespeichert.",
    "This setup dialog is only shown the first time\n"
    "the Kelvot program is started, because there is no configuration data.\n"
    "Later on the setup can be changed in the 'Kelvot' program (menu bar: 'setup'),\n"
    "The setup will be stored when you exit the program."};

} // namespace Text

// The plot of the points, German first.
namespace PlotText {

inline constexpr Bilingual valueByNumber{"X über Punktnummer", "X against point number"};
inline constexpr Bilingual numberAxis{"Nr.", "No."};
inline constexpr Bilingual zoomToFit{"&Alles zeigen", "Zoom to &fit"};
inline constexpr Bilingual saveAsPng{"Als &PNG speichern...", "Save as &PNG..."};
inline constexpr Bilingual saveAsSvg{"Als &SVG speichern...", "Save as &SVG..."};
inline constexpr Bilingual oneLeftOut{"1 Punkt ohne Zahlenwert nicht gezeigt",
                                      "1 point without a number not shown"};
inline constexpr Bilingual leftOut{"%1 Punkte ohne Zahlenwert nicht gezeigt",
                                   "%1 points without a number not shown"};
inline constexpr Bilingual pointTip{"Punkt %1", "Point %1"};
inline constexpr Bilingual title{"Grafik", "Plot"};
inline constexpr Bilingual saveTitle{"Kelvot Grafik speichern unter ...",
                                     "Kelvot Save plot as ..."};
inline constexpr Bilingual pngFilter{"PNG-Bild (*.png) |*.png||", "PNG image (*.png) |*.png||"};
inline constexpr Bilingual svgFilter{"SVG-Bild (*.svg) |*.svg||", "SVG image (*.svg) |*.svg||"};
inline constexpr Bilingual notSaved{
    "Grafik nicht gespeichert!\n\nDatenträger voll oder Schreibgeschützt.",
    "Plot not saved!\n\nStorage device full or write protected."};
// Why a plot's file name is not written.
inline constexpr Bilingual notPngOrSvg{"der Name endet weder auf .png noch auf .svg",
                                       "the name ends in neither .png nor .svg"};
inline constexpr Bilingual residuals{"Abweichungen ×%1", "Residuals ×%1"};
inline constexpr Bilingual otherPlane{"Merkmale der Ebene %1 hier nicht gezeigt",
                                      "Features of the %1 plane not shown here"};

} // namespace PlotText
