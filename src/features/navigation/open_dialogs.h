#pragma once
// The system dialogs a page declares (QtQuick.Dialogs: file, folder and the like) live as objects of the
// page, of a sheet or of the window, wherever the page put them. Found here by walking the window's
// items and their objects, so one caller can close them all as cancelled without any page knowing.

class QObject;

namespace elmaro {

// Rejects every open dialog under `within` (a window or an item): each answers as its "Cancel" would.
// Gives how many were closed.
int cancelOpenDialogs(QObject* within);

} // namespace elmaro
