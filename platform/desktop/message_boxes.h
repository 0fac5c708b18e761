// The messages the user must see, shown as the desktop's modal message box.
#pragma once

class QWidget;

// From now on every message is a modal box captioned "Velora" with the exact text and one OK
// button, owned by Owner while it lives.
void ShowMessagesInBoxes(QWidget* Owner);
