/*
 * Lists the keys of the main window with the command each one gives. CommandActions walks the list
 * through acceleratorTable(), finds or makes the action of each command and appends the key to
 * that action's shortcuts.
 */
#include "gui/app/accelerators.h"

#include "core/common/commandids.h"

namespace {

// A command may have several rows, such as Return and the keypad's Enter for TakeValue; the first
// becomes the action's primary shortcut, the one a menu shows. A key combination may stand only
// once: Qt triggers neither of two enabled actions that share one in the same window.
constexpr Accelerator table[] = {
    {QKeyCombination(Qt::Key_Return), Cmd::TakeValue},
    {QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter), Cmd::TakeValue},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_Backspace), Cmd::DeleteLast},
    {QKeyCombination(Qt::KeypadModifier, Qt::Key_4), Cmd::DeleteLast},
    {QKeyCombination(Qt::Key_0), Cmd::ZeroAll},
    {QKeyCombination(Qt::KeypadModifier, Qt::Key_0), Cmd::ZeroAll},
    {QKeyCombination(Qt::Key_X), Cmd::ZeroX},
    {QKeyCombination(Qt::Key_Y), Cmd::ZeroY},
    {QKeyCombination(Qt::Key_Z), Cmd::ZeroZ},
    {QKeyCombination(Qt::Key_W), Cmd::ZeroW},
    {QKeyCombination(Qt::Key_Down), Cmd::LineDown},
    {QKeyCombination(Qt::Key_Up), Cmd::LineUp},
    {QKeyCombination(Qt::Key_PageDown), Cmd::PageDown},
    {QKeyCombination(Qt::Key_PageUp), Cmd::PageUp},
    {QKeyCombination(Qt::ShiftModifier, Qt::Key_Down), Cmd::SelectLineDown},
    {QKeyCombination(Qt::ShiftModifier, Qt::Key_Up), Cmd::SelectLineUp},
    {QKeyCombination(Qt::ShiftModifier, Qt::Key_PageDown), Cmd::SelectPageDown},
    {QKeyCombination(Qt::ShiftModifier, Qt::Key_PageUp), Cmd::SelectPageUp},
    {QKeyCombination(Qt::ShiftModifier, Qt::Key_Home), Cmd::SelectFirst},
    {QKeyCombination(Qt::ShiftModifier, Qt::Key_End), Cmd::SelectLast},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_C), Cmd::CopySelection},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_N), Cmd::FileNew},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_O), Cmd::FileOpen},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_S), Cmd::FileSave},
    {QKeyCombination(Qt::Key_F4), Cmd::FocusFeatures},
    {QKeyCombination(Qt::Key_F5), Cmd::MeasurePoint},
    {QKeyCombination(Qt::Key_F6), Cmd::MeasureLine},
    {QKeyCombination(Qt::Key_F7), Cmd::MeasureCircle},
    {QKeyCombination(Qt::Key_F8), Cmd::MeasureFinish},
};

} // namespace

// The span points at constant storage that lasts as long as the program, so it may be kept.
std::span<const Accelerator> acceleratorTable() {
    return table;
}
