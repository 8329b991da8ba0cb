#pragma once
#include <functional>

class QDialog;
class QWidget;

// How the tools show their windows modally: the window's own event loop, unless a test installed
// a hook that drives the window instead (it is shown, the hook runs, and the show ends).
namespace vyro::tool_windows {

using ModalHook = std::function<void(QDialog&)>;
// Installs the hook (an empty one restores the event loop); returns the one it replaces.
ModalHook SetModalHook(ModalHook hook);
// Shows `dialog` modally until it closes.
void ShowModal(QDialog& dialog);

// Places a control in twips (left, top, width, height) on its parent.
void PlaceTwips(QWidget* w, double left, double top, double width, double height);

}  // namespace vyro::tool_windows
