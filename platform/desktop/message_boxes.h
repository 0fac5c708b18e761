// The messages the user must see, shown as the desktop's modal message box, and the notices
// that need no answer, shown in a box that blocks nothing.
#pragma once

class QWidget;

// From now on every message is a modal box captioned "Velora" with the exact text and one OK
// button, owned by Owner while it lives.
void ShowMessagesInBoxes(QWidget* Owner);

// From now on every notice is a box captioned "Velora" that leaves every window usable, owned
// by Owner while it lives; a new notice replaces the text of the one shown, an empty one
// closes it. Each notice also goes to standard error.
void ShowNoticesInBoxes(QWidget* Owner);
