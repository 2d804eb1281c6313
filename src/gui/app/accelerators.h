#pragma once

#include <QKeyCombination>

#include <span>

// The main window's keys. Plain keys act only without Shift, Ctrl or Alt;
// keypad keys (Num Lock on) carry the keypad modifier.
struct Accelerator {
    QKeyCombination key;
    int command;
};

std::span<const Accelerator> acceleratorTable();
