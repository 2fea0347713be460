#pragma once
// Enter on a button that has the focus presses it, as Space does. Qt
// presses only a default button on Enter, and the program keeps its
// buttons from being defaults (Enter in a field must not store or close
// anything): a keyboard user who tabbed to «Внести» or «Расчет» and pressed
// Enter got nothing, or another button's action.

class QPushButton;

void PressOnEnter(QPushButton* button);
